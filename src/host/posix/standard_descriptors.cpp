#include "host/posix/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/error_lines.h"

namespace host {

namespace {

bool isOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

// Said on standard error only where it is open, and then the process ends.
[[noreturn]] void endUnsafe(int error) {
  if (isOpen(STDERR_FILENO)) {
    const std::string line = core::devNullLine(std::strerror(error)) + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  }
  _exit(1);
}

}  // namespace

void openClosedStandardDescriptors() {
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (isOpen(descriptor)) continue;
    // Without O_CLOEXEC: a standard descriptor is inherited, as the caller's would have been.
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0) endUnsafe(errno);
    // The lowest free number is the one closed, as those below it are open by
    // now; should it not be, it is moved there.
    if (opened != descriptor) {
      if (dup2(opened, descriptor) < 0) endUnsafe(errno);
      close(opened);
    }
  }
}

}  // namespace host
