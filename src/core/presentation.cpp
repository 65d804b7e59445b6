#include "core/presentation.h"

#include <string_view>

namespace core {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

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


Presentation chooseWindowsPresentation(bool windowStationVisible) {
  return windowStationVisible ? Presentation::Window : Presentation::Terminal;
}

}  // namespace core
