#include "host/linux/window_road.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "host/host.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A connect() that completes by the deadline; the socket is closed at once.
// A Unix socket whose listener's backlog is full refuses with EAGAIN at
// once rather than waiting, so it is asked again until the deadline; a TCP
// connect in progress is waited for.
bool connectsBy(Clock::time_point deadline, int domain, const sockaddr* address, socklen_t length) {
  const int fd = socket(domain, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool connected = false;
  for (;;) {
    if (connect(fd, address, length) == 0) {
      connected = true;
      break;
    }
    if (errno == EAGAIN && msLeft(deadline) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (errno != EINPROGRESS) break;
    pollfd pending{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    connected = poll(&pending, 1, msLeft(deadline)) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                error == 0;
    break;
  }
  close(fd);
  return connected;
}

bool unixSocketAnswers(Clock::time_point deadline, const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a NUL byte
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  // A path is measured with its terminator; an abstract name without one.
  const std::size_t used = offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1);
  const auto length = static_cast<socklen_t>(used);
  return connectsBy(deadline, AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool ipv4LoopbackPortAnswers(Clock::time_point deadline, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connectsBy(deadline, AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

bool ipv6LoopbackPortAnswers(Clock::time_point deadline, int port) {
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(static_cast<std::uint16_t>(port));
  address.sin6_addr = in6addr_loopback;
  return connectsBy(deadline, AF_INET6, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

Clock::time_point deadlineFromNow() { return Clock::now() + std::chrono::milliseconds(kDisplayAnswerMs); }

// DISPLAY's X server, where it is local.
bool xDisplayAnswers(const std::string& display) {
  const auto local = core::localXDisplay(display);
  if (!local) return true;
  // One deadline for all the places the server may listen: they are one
  // server, and a frozen one would otherwise be waited for once per place.
  const auto deadline = deadlineFromNow();
  if (local->unixSocket) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(local->number);
    if (unixSocketAnswers(deadline, path, true) || unixSocketAnswers(deadline, path, false)) return true;
  }
  constexpr int kXTcpPort = 6000;
  if (local->number > 65535 - kXTcpPort) return false;
  const int port = kXTcpPort + local->number;
  return (local->ipv4Loopback && ipv4LoopbackPortAnswers(deadline, port)) ||
         (local->ipv6Loopback && ipv6LoopbackPortAnswers(deadline, port));
}

bool waylandDisplayAnswers(const std::string& name, const std::string& runtimeDirectory) {
  if (!name.empty() && name.front() == '/') return unixSocketAnswers(deadlineFromNow(), name, false);
  if (runtimeDirectory.empty()) return false;
  return unixSocketAnswers(deadlineFromNow(), runtimeDirectory + "/" + name, false);
}

// Where the platform of a key shows: Qt's own keys for the display servers
// (wayland-egl and the like are Wayland's too), and the two that draw into
// memory only.
core::Platform::Shows showsOn(std::string_view key) {
  using Shows = core::Platform::Shows;
  if (key == "xcb") return Shows::OnX11;
  if (key.substr(0, 7) == "wayland") return Shows::OnWayland;
  if (key == "offscreen" || key == "minimal") return Shows::Nowhere;
  return Shows::Elsewhere;
}

}  // namespace

std::vector<core::Platform> platformsNamed(std::string_view setting, const std::string& display,
                                           const std::string& waylandDisplay) {
  if (setting.empty()) setting = "xcb;wayland";
  std::vector<core::Platform> platforms;
  while (!setting.empty()) {
    const std::string_view entry = setting.substr(0, setting.find(';'));
    setting.remove_prefix(std::min(setting.size(), entry.size() + 1));
    const std::string_view key = entry.substr(0, entry.find(':'));
    if (key.empty()) continue;
    const core::Platform::Shows shows = showsOn(key);
    const bool x = shows == core::Platform::Shows::OnX11;
    const bool wayland = shows == core::Platform::Shows::OnWayland;
    platforms.push_back({std::string(entry), std::string(key), shows, x ? display : wayland ? waylandDisplay : ""});
  }
  return platforms;
}

core::Surroundings surroundings() {
  const auto value = [](const char* name) { return environmentVariable(name).value_or(""); };
  core::Surroundings found;
  found.display = value("DISPLAY");
  found.waylandDisplay = value("WAYLAND_DISPLAY");
  found.displayAnswers = !found.display.empty() && xDisplayAnswers(found.display);
  found.waylandDisplayAnswers =
      !found.waylandDisplay.empty() && waylandDisplayAnswers(found.waylandDisplay, value("XDG_RUNTIME_DIR"));
  const std::string setting = value("QT_QPA_PLATFORM");
  if (!setting.empty()) found.platformSetting = "QT_QPA_PLATFORM=" + setting;
  found.platforms = platformsNamed(setting, found.display, found.waylandDisplay);
  return found;
}

std::string ownProgramFile(std::string* systemWords) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      if (systemWords != nullptr) *systemWords = std::string("/proc/self/exe: ") + std::strerror(errno);
      return {};
    }
    if (static_cast<std::size_t>(length) < buffer.size()) return {buffer.data(), static_cast<std::size_t>(length)};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace host
