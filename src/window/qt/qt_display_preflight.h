// Whether Qt can open its platform, asked before QApplication is built: once
// Qt has started, a platform it cannot open ends the process in Qt's fatal
// handler. Asked the way Qt itself would fail: the platform plugin looked up
// by its key in the places Qt loads plugins from, then, for the display
// servers, one connection made and dropped through the library Qt uses
// (xcb, libwayland-client).
#pragma once
#include <string>

namespace window::qt {

// Empty when a platform can be opened; QT_QPA_PLATFORM then names that one
// platform, so that Qt goes straight to it. Otherwise why none can, in the
// system's own words, one line.
std::string openPlatform();

}  // namespace window::qt
