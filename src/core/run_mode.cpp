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
  if (!found.display.empty() || !found.waylandDisplay.empty()) return Presentation::Window;
  return Presentation::Terminal;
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
