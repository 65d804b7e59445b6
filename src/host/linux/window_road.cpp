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
#include <thread>

#include "host/host.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
using Shows = core::Platform::Shows;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A connect() that completes by the deadline; the socket is closed at once.
// A Unix socket whose listener's backlog is full refuses with EAGAIN at
// once rather than waiting, so it is asked again until the deadline; a TCP
// connect in progress is waited for.
template <class Address>
bool connectsBy(Clock::time_point deadline, const Address& address, std::size_t length) {
  const auto* to = reinterpret_cast<const sockaddr*>(&address);
  const int fd = socket(to->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  int result = 0;
  while ((result = connect(fd, to, static_cast<socklen_t>(length))) != 0 && errno == EAGAIN && msLeft(deadline) > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (result != 0 && errno == EINPROGRESS) {
    pollfd pending{fd, POLLOUT, 0};
    socklen_t size = sizeof result;
    if (poll(&pending, 1, msLeft(deadline)) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) != 0)
      result = -1;
  }
  close(fd);
  return result == 0;
}

// An abstract name is the path after a NUL byte, measured without a
// terminator: the same length as the path with one.
bool unixSocketAnswers(Clock::time_point deadline, const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() + (abstract ? 1 : 0) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  return connectsBy(deadline, address, offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

bool loopbackPortAnswers(Clock::time_point deadline, int port, bool ipv6) {
  const std::uint16_t networkPort = htons(static_cast<std::uint16_t>(port));
  if (ipv6) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = networkPort;
    address.sin6_addr = in6addr_loopback;
    return connectsBy(deadline, address, sizeof address);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = networkPort;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connectsBy(deadline, address, sizeof address);
}

Clock::time_point deadlineFromNow() { return Clock::now() + std::chrono::milliseconds(kDisplayAnswerMs); }

bool xDisplayAnswers(const std::string& display) {
  const auto local = core::localXDisplay(display);
  if (!local) return true;
  // One deadline for all the places the server may listen: they are one
  // server, and a frozen one would otherwise be waited for once per place.
  const auto deadline = deadlineFromNow();
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(local->number);
  if (local->unixSocket && (unixSocketAnswers(deadline, path, true) || unixSocketAnswers(deadline, path, false)))
    return true;
  constexpr int kXTcpPort = 6000;
  if (local->number > 65535 - kXTcpPort) return false;
  return (local->ipv4Loopback && loopbackPortAnswers(deadline, kXTcpPort + local->number, false)) ||
         (local->ipv6Loopback && loopbackPortAnswers(deadline, kXTcpPort + local->number, true));
}

bool waylandDisplayAnswers(const std::string& name, const std::string& runtimeDirectory) {
  if (!name.empty() && name.front() == '/') return unixSocketAnswers(deadlineFromNow(), name, false);
  return !runtimeDirectory.empty() && unixSocketAnswers(deadlineFromNow(), runtimeDirectory + "/" + name, false);
}

// Qt's own keys for the display servers (wayland-egl and its kind are
// Wayland's too), and the two that draw into memory.
Shows showsOn(std::string_view key) {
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
    const Shows shows = showsOn(key);
    const std::string opens = shows == Shows::OnX11 ? display : shows == Shows::OnWayland ? waylandDisplay : "";
    platforms.push_back({std::string(entry), std::string(key), shows, opens});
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
    if (length < 0 && systemWords != nullptr) *systemWords = std::string("/proc/self/exe: ") + std::strerror(errno);
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) return {buffer.data(), static_cast<std::size_t>(length)};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace host
