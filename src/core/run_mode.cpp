#include "core/run_mode.h"

namespace core {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A locale name's codeset, "language_TERRITORY.codeset@modifier", compared
// as glibc normalizes it: case and punctuation do not count.
bool namesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string normalized;
  for (const char c : codeset)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) normalized += lowered(c);
  return normalized == "utf8";
}

bool live(const std::string& name, bool answers) { return !name.empty() && answers; }

// The user's QT_QPA_PLATFORM, walked as Qt walks it: the first entry that
// can start decides; one that needs a display that does not answer is
// passed over, as Qt passes over a plugin that cannot connect.
PresentationChoice chooseAmongNamedPlatforms(std::string_view platforms, const DisplayEnvironment& found) {
  const bool xLive = live(found.display, found.displayAnswers);
  const bool waylandLive = live(found.waylandDisplay, found.waylandDisplayAnswers);
  while (!platforms.empty()) {
    const std::size_t end = platforms.find(';');
    std::string_view entry = platforms.substr(0, end);
    entry = entry.substr(0, entry.find(':'));  // options follow the name
    platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    if (entry.empty()) continue;
    if (entry == "xcb") {
      if (xLive) return {Presentation::Window, "", NoWindowReason::NothingNamed};
    } else if (startsWith(entry, "wayland")) {
      if (waylandLive) return {Presentation::Window, "", NoWindowReason::NothingNamed};
    } else if (entry == "offscreen" || entry == "minimal") {
      return {Presentation::Terminal, "", NoWindowReason::PlatformShowsNoScreen};
    } else {
      return {Presentation::Window, "", NoWindowReason::NothingNamed};
    }
  }
  const bool anyNamed = !found.display.empty() || !found.waylandDisplay.empty();
  return {Presentation::Terminal, "", anyNamed ? NoWindowReason::DisplayDoesNotAnswer : NoWindowReason::NothingNamed};
}

}  // namespace

PresentationChoice choosePresentation(const DisplayEnvironment& found) {
  if (!found.qpaPlatform.empty()) return chooseAmongNamedPlatforms(found.qpaPlatform, found);
  if (live(found.display, found.displayAnswers)) {
    // Qt itself would take Wayland where the session or WAYLAND_DISPLAY says
    // so; only under X11 can the window place itself.
    const bool qtWouldTakeWayland = !found.waylandDisplay.empty() || found.sessionType == "wayland";
    return {Presentation::Window, qtWouldTakeWayland ? "xcb" : "", NoWindowReason::NothingNamed};
  }
  // Qt's own default here is X11, which cannot open: Wayland must be asked for.
  if (live(found.waylandDisplay, found.waylandDisplayAnswers))
    return {Presentation::Window, "wayland", NoWindowReason::NothingNamed};
  const bool anyNamed = !found.display.empty() || !found.waylandDisplay.empty();
  return {Presentation::Terminal, "", anyNamed ? NoWindowReason::DisplayDoesNotAnswer : NoWindowReason::NothingNamed};
}

std::string noWindowLine(const PresentationChoice& choice, const DisplayEnvironment& found) {
  if (choice.presentation != Presentation::Terminal) return {};
  switch (choice.reason) {
    case NoWindowReason::NothingNamed: return {};
    case NoWindowReason::PlatformShowsNoScreen:
      return noWindowLine("QT_QPA_PLATFORM=" + found.qpaPlatform + " shows none on a screen");
    case NoWindowReason::DisplayDoesNotAnswer: {
      std::string named;
      if (!found.display.empty()) named = "DISPLAY=" + found.display;
      if (!found.waylandDisplay.empty()) named += (named.empty() ? "" : ", ") + ("WAYLAND_DISPLAY=" + found.waylandDisplay);
      return noWindowLine("no display named answers (" + named + ")");
    }
  }
  return {};
}

std::string noWindowLine(std::string_view why) {
  return "kestrum-patch: no window: " + std::string(why) + "; the report follows on standard output";
}

std::optional<LocalXDisplay> localXDisplay(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = display.substr(0, colon);
  std::string_view rest = display.substr(colon + 1);
  rest = rest.substr(0, rest.find('.'));  // the screen does not change the server
  if (rest.empty() || rest.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (host.empty() || host == "unix") return LocalXDisplay{number, true, true, true};
  if (host == "localhost") return LocalXDisplay{number, false, true, true};
  if (host == "127.0.0.1") return LocalXDisplay{number, false, true, false};
  if (host == "::1" || host == "[::1]") return LocalXDisplay{number, false, false, true};
  return std::nullopt;
}

InformationRequest informationRequest(const std::vector<std::string>& tokens, InformationSwitches switches) {
  if (tokens.size() != 2) return InformationRequest::None;
  if (tokens[1] == "--help") return InformationRequest::Help;
  if (switches == InformationSwitches::Windows && tokens[1] == "/?") return InformationRequest::Help;
  if (tokens[1] == "--version") return InformationRequest::Version;
  return InformationRequest::None;
}

std::optional<std::string> characterTypeLocaleToSet(const LocaleEnvironment& found) {
  // The first of the three that is set names the character type, as setlocale reads them.
  const std::string& named = !found.lcAll.empty() ? found.lcAll : !found.lcCtype.empty() ? found.lcCtype : found.lang;
  if (named.empty()) return std::string(kUtf8CharacterType);
  if (!found.namedLocaleLoads && namesUtf8(named)) return std::string(kUtf8CharacterType);
  return std::nullopt;
}

}  // namespace core
