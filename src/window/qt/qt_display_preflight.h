// Whether Qt can open its platform, asked before QApplication is built: once
// Qt has started, a platform it cannot open ends the process in Qt's fatal
// handler. Asked the way Qt itself would fail: the platform plugin looked up
// by its key in the places Qt loads plugins from, then, for the display
// servers, one connection made and dropped through the library Qt uses
// (xcb, libwayland-client).
#pragma once
#include <string>
#include <vector>

#include "core/window_unavailable.h"

namespace window::qt {

struct PlatformOpening {
  std::string platform;  // the first candidate that can be opened, or ""
  std::vector<core::PlatformRefusal> refusals;  // each one tried before it
};

// The displays to open, as the program found them named ("" for none).
struct DisplayNames {
  std::string x;
  std::string wayland;
};

// Tries the candidates in order, as Qt would try a fallback list; the display
// each one needs is core's to say (core::platformDisplay).
PlatformOpening openPlatform(const std::vector<std::string>& candidates, const DisplayNames& displays);

}  // namespace window::qt
