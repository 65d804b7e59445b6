/*
 * Tests whether a local X server or Wayland compositor takes a connection, by one connect() on its
 * Unix socket or loopback TCP port, closed at once with nothing sent. xDisplayAnswers tries the
 * abstract socket, then the filesystem one, then TCP port 6000 plus the display number;
 * waylandDisplayAnswers resolves a relative name against the runtime directory.
 */
#include "host/posix/display_probe.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/run_mode.h"

namespace host {

namespace {

// A connect() that succeeds on a listening socket; the socket is closed at once.
bool connects(int domain, const sockaddr* address, socklen_t length) {
  const int fd = socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = connect(fd, address, length) == 0;
  close(fd);
  return connected;
}

bool unixSocketAnswers(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a NUL byte
  // The name and its leading NUL must leave room in sun_path for a terminator, so a name that
  // would fill it is refused without asking.
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  // A path is measured with its terminator; an abstract name without one.
  const std::size_t used = offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1);
  const auto length = static_cast<socklen_t>(used);
  return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool loopbackPortAnswers(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connects(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

}  // namespace

bool xDisplayAnswers(const std::string& display) {
  const auto local = core::localXDisplay(display);
  if (!local) return true;
  constexpr int kXTcpPort = 6000;
  if (local->unixSocket) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(local->number);
    if (unixSocketAnswers(path, true) || unixSocketAnswers(path, false)) return true;
  }
  // The number check keeps the port at most 65535: display 0 asks port 6000, and a number above
  // 59535 fails without asking.
  return local->number <= 65535 - kXTcpPort && loopbackPortAnswers(kXTcpPort + local->number);
}

bool waylandDisplayAnswers(const std::string& name, const std::string& runtimeDirectory) {
  if (!name.empty() && name.front() == '/') return unixSocketAnswers(name, false);
  // A relative name with no XDG_RUNTIME_DIR has no socket to find, so it does not answer.
  if (runtimeDirectory.empty()) return false;
  return unixSocketAnswers(runtimeDirectory + "/" + name, false);
}

}  // namespace host
