#include "core/run_mode.h"

namespace core {

namespace {

// QT_QPA_PLATFORM holds one platform or a ';'-separated list of fallbacks,
// each optionally followed by ':' and its options.
bool needsDisplayServer(std::string_view platforms) {
  while (!platforms.empty()) {
    const std::size_t end = platforms.find(';');
    std::string_view entry = platforms.substr(0, end);
    entry = entry.substr(0, entry.find(':'));
    if (!entry.empty() && entry != "xcb" && entry.substr(0, 7) != "wayland") return false;
    if (end == std::string_view::npos) break;
    platforms.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

Presentation choosePresentation(const DisplayEnvironment& found) {
  if (!found.qpaPlatform.empty() && !needsDisplayServer(found.qpaPlatform)) return Presentation::Window;
  if (!found.display.empty() && found.displayAnswers) return Presentation::Window;
  if (!found.waylandDisplay.empty() && found.waylandDisplayAnswers) return Presentation::Window;
  return Presentation::Terminal;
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
  if (host.empty() || host == "unix") return LocalXDisplay{number, true};
  if (host == "localhost" || host == "127.0.0.1") return LocalXDisplay{number, false};
  return std::nullopt;
}

InformationRequest informationRequest(const std::vector<std::string>& tokens) {
  if (tokens.size() != 2) return InformationRequest::None;
  if (tokens[1] == "--help") return InformationRequest::Help;
  if (tokens[1] == "--version") return InformationRequest::Version;
  return InformationRequest::None;
}

std::optional<std::string> characterTypeLocaleToSet(const LocaleEnvironment& found) {
  if (!found.lcAll.empty() || !found.lcCtype.empty() || !found.lang.empty()) return std::nullopt;
  return std::string(kUtf8CharacterType);
}

}  // namespace core
