#include "core/presentation.h"

#include <string_view>
#include <utility>

namespace core {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool live(const std::string& name, bool answers) { return !name.empty() && answers; }

// No display that answers: worth a line only where one was named.
PresentationChoice noDisplay(const DisplayEnvironment& found) {
  const bool anyNamed = !found.display.empty() || !found.waylandDisplay.empty();
  return {Presentation::Terminal, {}, anyNamed ? NoWindowReason::DisplayDoesNotAnswer : NoWindowReason::NothingNamed};
}

PresentationChoice window(std::vector<std::string> platforms) {
  return {Presentation::Window, std::move(platforms), NoWindowReason::NothingNamed};
}

// The user's QT_QPA_PLATFORM, walked as Qt walks it; one that needs a display
// that does not answer is passed over, as Qt passes over a plugin that cannot
// connect.
PresentationChoice chooseAmongNamedPlatforms(std::string_view named, const DisplayEnvironment& found) {
  const bool xLive = live(found.display, found.displayAnswers);
  const bool waylandLive = live(found.waylandDisplay, found.waylandDisplayAnswers);
  std::vector<std::string> candidates;
  while (!named.empty()) {
    const std::size_t end = named.find(';');
    const std::string_view entry = named.substr(0, end);
    named = end == std::string_view::npos ? std::string_view() : named.substr(end + 1);
    const std::string_view name = platformKey(entry);
    if (name.empty()) continue;
    if (name == "offscreen" || name == "minimal") {
      if (candidates.empty()) return {Presentation::Terminal, {}, NoWindowReason::PlatformShowsNoScreen};
      break;
    }
    const bool usable = name == "xcb" ? xLive : startsWith(name, "wayland") ? waylandLive : true;
    if (usable) candidates.emplace_back(entry);
  }
  if (candidates.empty()) return noDisplay(found);
  return window(std::move(candidates));
}

}  // namespace

std::string_view platformKey(std::string_view entry) { return entry.substr(0, entry.find(':')); }

PresentationChoice choosePresentation(const DisplayEnvironment& found) {
  if (!found.qpaPlatform.empty()) return chooseAmongNamedPlatforms(found.qpaPlatform, found);
  // X11 also where Qt itself would take Wayland (the session or
  // WAYLAND_DISPLAY says so): only under X11 can the window place itself.
  if (live(found.display, found.displayAnswers)) return window({"xcb"});
  if (live(found.waylandDisplay, found.waylandDisplayAnswers)) return window({"wayland"});
  return noDisplay(found);
}

Presentation chooseWindowsPresentation(bool windowStationVisible) {
  return windowStationVisible ? Presentation::Window : Presentation::Terminal;
}

}  // namespace core
