/*
 * Reads a DISPLAY name into the local places its X server listens on, chosen by the host part and
 * the display number; any other host or a malformed number gives nothing.
 */
#include "core/x_display.h"

namespace core {

std::optional<LocalXDisplay> localXDisplay(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = display.substr(0, colon);
  // The number runs from after the last colon to a screen's dot: "[::1]:2.1" gives host [::1] and
  // number 2, on the IPv6 loopback only.
  std::string_view rest = display.substr(colon + 1);
  rest = rest.substr(0, rest.find('.'));  // the screen does not change the server
  // Five digits at most keep the number below 100000, so the loop cannot overflow int.
  if (rest.empty() || rest.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (host.empty() || host == "unix") return LocalXDisplay{number, true, true, true};
  if (host == "localhost") return LocalXDisplay{number, false, true, true};
  if (host == "127.0.0.1") return LocalXDisplay{number, false, true, false};
  if (host == "::1" || host == "[::1]") return LocalXDisplay{number, false, false, true};
  return std::nullopt;
}

}  // namespace core
