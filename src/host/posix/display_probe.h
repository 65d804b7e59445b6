// POSIX only: whether the display that the environment names takes a
// connection, asked the cheap way, before any toolkit starts: a connect() on
// the display's socket, nothing sent.
#pragma once
#include <string>

namespace host {

// DISPLAY's X server, where it is local (core::localXDisplay); a display on
// another host counts as answering, as asking it could take long.
bool xDisplayAnswers(const std::string& display);

// WAYLAND_DISPLAY's compositor: an absolute socket path, or a name in
// XDG_RUNTIME_DIR.
bool waylandDisplayAnswers(const std::string& name, const std::string& runtimeDirectory);

}  // namespace host
