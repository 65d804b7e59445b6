// Whether Qt can open a platform, asked before QApplication is built: once
// Qt has started, a platform it cannot open ends the process in Qt's fatal
// handler. Asked the way Qt itself would fail: the platform plugin looked up
// by its key in the places Qt loads plugins from, then, for the display
// servers, one connection made and dropped through the library Qt uses
// (xcb, libwayland-client).
#pragma once
#include <optional>
#include <string>

#include "core/window_road.h"

namespace window::qt {

// Why Qt could not open the platform on the display the program found for
// it, in the words of the library that refused; nothing where it can.
std::optional<core::Obstacle> platformObstacle(const core::Platform& platform);

// libxcb's words for a connection's error code, as its header documents them.
std::string xcbConnectionWords(int error);

}  // namespace window::qt
