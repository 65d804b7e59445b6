#include "core/presentation.h"

#include <string_view>
#include <utility>

namespace core {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool named(const DisplayEnvironment& found, PlatformDisplay display) {
  return display == PlatformDisplay::X11 ? !found.display.empty() : !found.waylandDisplay.empty();
}

bool live(const DisplayEnvironment& found, PlatformDisplay display) {
  switch (display) {
    case PlatformDisplay::X11: return !found.display.empty() && found.displayAnswers;
    case PlatformDisplay::Wayland: return !found.waylandDisplay.empty() && found.waylandDisplayAnswers;
    case PlatformDisplay::OwnScreen: return true;
    case PlatformDisplay::NoOneLooks: break;
  }
  return false;
}

PresentationChoice terminal(NoWindow::Kind why, std::vector<PlatformDisplay> displays = {}) {
  PresentationChoice choice;
  choice.why.kind = why;
  choice.why.displays = std::move(displays);
  return choice;
}

// No platform has a display that answers, though these are the displays they
// need: worth a line only where some display was named at all.
PresentationChoice noDisplay(const DisplayEnvironment& found, const std::vector<PlatformDisplay>& needed) {
  std::vector<PlatformDisplay> silent;
  std::vector<PlatformDisplay> unnamed;
  for (const PlatformDisplay display : {PlatformDisplay::X11, PlatformDisplay::Wayland}) {
    bool isNeeded = false;
    for (const PlatformDisplay need : needed) isNeeded = isNeeded || need == display;
    if (isNeeded) (named(found, display) ? silent : unnamed).push_back(display);
  }
  if (!silent.empty()) return terminal(NoWindow::Kind::DisplayDoesNotAnswer, std::move(silent));
  if (named(found, PlatformDisplay::X11) || named(found, PlatformDisplay::Wayland))
    return terminal(NoWindow::Kind::NamedPlatformsHaveNoDisplay, std::move(unnamed));
  return terminal(NoWindow::Kind::NothingNamed);
}

PresentationChoice window(std::vector<std::string> platforms) {
  PresentationChoice choice;
  choice.presentation = Presentation::Window;
  choice.platforms = std::move(platforms);
  return choice;
}

// The user's QT_QPA_PLATFORM, walked as Qt walks it; one that needs a display
// that does not answer is passed over, as Qt passes over a plugin that cannot
// connect.
PresentationChoice chooseAmongNamedPlatforms(std::string_view list, const DisplayEnvironment& found) {
  std::vector<std::string> candidates;
  std::vector<PlatformDisplay> needed;
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view entry = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    const std::string_view key = platformKey(entry);
    if (key.empty()) continue;
    const PlatformDisplay display = platformDisplay(key);
    if (display == PlatformDisplay::NoOneLooks) {
      if (candidates.empty()) return terminal(NoWindow::Kind::PlatformShowsNoScreen);
      break;
    }
    if (live(found, display))
      candidates.emplace_back(entry);
    else
      needed.push_back(display);
  }
  if (candidates.empty()) return noDisplay(found, needed);
  return window(std::move(candidates));
}

}  // namespace

std::string_view platformKey(std::string_view entry) { return entry.substr(0, entry.find(':')); }

PlatformDisplay platformDisplay(std::string_view key) {
  if (key == "xcb") return PlatformDisplay::X11;
  if (startsWith(key, "wayland")) return PlatformDisplay::Wayland;
  if (key == "offscreen" || key == "minimal") return PlatformDisplay::NoOneLooks;
  return PlatformDisplay::OwnScreen;
}

PresentationChoice choosePresentation(const DisplayEnvironment& found) {
  if (!found.qpaPlatform.empty()) return chooseAmongNamedPlatforms(found.qpaPlatform, found);
  // X11 also where Qt itself would take Wayland (the session or
  // WAYLAND_DISPLAY says so): only under X11 can the window place itself.
  if (live(found, PlatformDisplay::X11)) return window({"xcb"});
  if (live(found, PlatformDisplay::Wayland)) return window({"wayland"});
  return noDisplay(found, {PlatformDisplay::X11, PlatformDisplay::Wayland});
}

Presentation chooseWindowsPresentation(bool windowStationVisible) {
  return windowStationVisible ? Presentation::Window : Presentation::Terminal;
}

}  // namespace core
