// Linux only: what the road to a window (core/window_road.h) finds before any
// toolkit starts. The displays the environment names, each asked the cheap
// way: a connect() on its socket, nothing sent. One that does not complete
// the connect within kDisplayAnswerMs (a compositor that listens but never
// accepts, a full backlog) does not answer: the road never waits on the
// outside world for longer. The Qt platforms to try, read as Qt reads
// QT_QPA_PLATFORM, each with the display it opens. And the program's own
// file, beside which the window module lies.
#pragma once
#ifndef KP_HOST_LINUX
#error "host/linux is Linux's own: what any POSIX system builds (host/posix) may not use it"
#endif
#include <string>
#include <string_view>
#include <vector>

#include "core/window_road.h"

namespace host {

inline constexpr int kDisplayAnswerMs = 200;

// DISPLAY, WAYLAND_DISPLAY (an absolute socket path, or a name in
// XDG_RUNTIME_DIR) and QT_QPA_PLATFORM as the environment sets them. A local
// X display is asked where the X libraries would connect
// (core::localXDisplay); one on another host counts as answering, as asking
// it could take long.
core::Surroundings surroundings();

// The platforms in a value of QT_QPA_PLATFORM: a ';'-separated list, each
// entry a plugin's key with ':'-separated options, empty entries nothing.
// For an empty value, the two the program tries of its own: xcb, then wayland.
std::vector<core::Platform> platformsNamed(std::string_view setting, const std::string& display,
                                           const std::string& waylandDisplay);

// The running program's absolute file name as the kernel knows it (links
// resolved); "" where it cannot tell, and then, where asked, why in the
// system's words.
std::string ownProgramFile(std::string* systemWords = nullptr);

}  // namespace host
