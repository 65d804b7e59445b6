// Linux only: whether the display that the environment names takes a
// connection, asked the cheap way, before any toolkit starts: a connect() on
// the display's socket, nothing sent. A display that does not complete the
// connect within kDisplayAnswerMs (a compositor that listens but never
// accepts, a backlog that is full) counts as not answering: the check never
// waits on the outside world for longer.
#pragma once
#ifndef KP_HOST_LINUX
#error "host/linux is Linux's own: what any POSIX system builds (host/posix) may not use it"
#endif
#include <string>

#include "core/presentation.h"

namespace host {

inline constexpr int kDisplayAnswerMs = 200;

// The displays and the Qt platform the environment names, each display asked
// whether it answers (below): the facts core::choosePresentation decides on.
core::DisplayEnvironment displayEnvironment();

// DISPLAY's X server, where it is local (core::localXDisplay); a display on
// another host counts as answering, as asking it could take long.
bool xDisplayAnswers(const std::string& display);

// WAYLAND_DISPLAY's compositor: an absolute socket path, or a name in
// XDG_RUNTIME_DIR.
bool waylandDisplayAnswers(const std::string& name, const std::string& runtimeDirectory);

}  // namespace host
