// Which Qt platform plugin the window asks for.
#pragma once
#include <string>
#include <string_view>

namespace window::qt {

// "xcb" where Qt would pick its Wayland plugin (WAYLAND_DISPLAY is set or the
// session says "wayland") but an X server is reachable as well: under Wayland
// a window cannot place itself, and the window's place is part of its layout.
// "" leaves Qt's own choice, and always so when the user named a platform in
// QT_QPA_PLATFORM.
inline std::string preferredPlatform(std::string_view qpaPlatform, std::string_view display,
                                     std::string_view waylandDisplay, std::string_view sessionType) {
  const bool qtWouldPickWayland = !waylandDisplay.empty() || sessionType == "wayland";
  if (qpaPlatform.empty() && !display.empty() && qtWouldPickWayland) return "xcb";
  return {};
}

}  // namespace window::qt
