#include "core/error_lines.h"

namespace core {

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

}  // namespace core
