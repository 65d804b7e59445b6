/*
 * Writes with SIGPIPE blocked in the calling thread, so a reader that has gone shows up as EPIPE
 * instead of ending the process. Before the old mask comes back, the signal that the failed write
 * left pending is taken. writeErrorLine and writeStandardOutput both go through writeAll.
 */
#include "host/posix/pipe_safe_write.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

namespace host {

int writeAll(int descriptor, std::string_view text) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // One that was pending already is not the write's to take.
  sigset_t pending;
  sigemptyset(&pending);
  const bool pendingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);

  int error = 0;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(descriptor, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) {  // nothing taken and no reason given: it would not end
      error = EIO;
      break;
    }
    written += static_cast<std::size_t>(n);
  }

  // Only a signal that this write raised is taken. A zero timeout makes sigtimedwait take it
  // without waiting, and EINTR retries.
  if (error == EPIPE && !pendingBefore) {
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return error;
}

// The break is appended first, so line and newline go out in one writeAll call.
void writeErrorLine(std::string_view line) { writeAll(STDERR_FILENO, std::string(line) + "\n"); }

std::string writeStandardOutput(std::string_view text) {
  const int error = writeAll(STDOUT_FILENO, text);
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace host
