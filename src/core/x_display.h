// Where an X display named by DISPLAY listens, for the Linux program's check
// whether it answers.
#pragma once
#include <optional>
#include <string_view>

namespace core {

// Where a local X display listens, from DISPLAY as the X libraries read it:
// "[unix]:N[.S]" on the socket /tmp/.X11-unix/XN and, where the libraries
// fall back to TCP, on port 6000 + N of the loopback in both address
// families; "localhost:N[.S]" (as ssh's X forwarding sets it, which may
// listen on the IPv6 loopback only) on that port of both loopbacks;
// "127.0.0.1:N" and "[::1]:N" (or "::1:N") on the one they name. Nothing for
// a display on another host, or a name the libraries would not take.
struct LocalXDisplay {
  int number = 0;
  bool unixSocket = false;    // /tmp/.X11-unix/X<number>
  bool ipv4Loopback = false;  // 127.0.0.1, port 6000 + number
  bool ipv6Loopback = false;  // ::1, port 6000 + number
};
std::optional<LocalXDisplay> localXDisplay(std::string_view display);

}  // namespace core
