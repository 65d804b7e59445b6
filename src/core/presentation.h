// How a run meets its user: in a window, or without one. The Linux program
// decides it on its road to a window (core/window_road.h); the Windows
// program from the window station it runs on and from which of its two
// programs was started.
#pragma once

namespace core {

enum class Presentation {
  Window,    // someone can see a window: the window shows the outcome
  Terminal,  // nobody can: the report on standard output, the outcome as exit status
};

// Windows' window program: the windowless run where its window station is
// not visible (services, scheduled tasks without a logged-on user, remote
// shells), as a window there would wait for an "OK" that nobody can press.
// Its console companion (kestrum-patch.com) always makes the windowless run.
Presentation chooseWindowsPresentation(bool windowStationVisible);

}  // namespace core
