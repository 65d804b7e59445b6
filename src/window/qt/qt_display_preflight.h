// Whether Qt can open its platform, asked before QApplication is built: once
// Qt has started, a platform it cannot open ends the process in Qt's fatal
// handler. Asked the way Qt itself would fail: the platform plugin looked up
// by its key in the places Qt loads plugins from, then, for the display
// servers, one connection made and dropped through the library Qt uses
// (xcb, libwayland-client).
#pragma once
#include <string>
#include <vector>

#include "core/presentation.h"

namespace window::qt {

// Tries the candidates in order, as Qt would try a fallback list, on the
// displays the program found; the display each one needs is core's to say
// (core::platformDisplay). Returns the first that can be opened, or "", and
// adds each one tried before it to `refused`.
std::string openPlatform(const std::vector<std::string>& candidates, const core::DisplayEnvironment& displays,
                         std::vector<core::PlatformRefusal>& refused);

}  // namespace window::qt
