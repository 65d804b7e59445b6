// Linux only: what the road to a window (core/window_road.h) finds before any
// toolkit starts. A display is asked the cheap way, a connect() on its
// socket with nothing sent, and one that has not taken it within
// kDisplayAnswerMs (a compositor that listens but never accepts, a full
// backlog) does not answer: the road never waits longer on the outside world.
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

// DISPLAY (asked where core::localXDisplay says it listens; one on another
// host is not asked), WAYLAND_DISPLAY (a socket path, or a name in
// XDG_RUNTIME_DIR) and QT_QPA_PLATFORM.
core::Surroundings surroundings();

// The platforms of a QT_QPA_PLATFORM value, read as Qt reads it: entries
// separated by ';', each a key with options after ':'; an empty entry is
// nothing. For an empty value, the program's own two: xcb, then wayland.
std::vector<core::Platform> platformsNamed(std::string_view setting, const std::string& display,
                                           const std::string& waylandDisplay);

// The program's absolute file name as the kernel knows it (links resolved);
// "" where it cannot tell, and then, where asked, why in the system's words.
std::string ownProgramFile(std::string* systemWords = nullptr);

}  // namespace host
