#include "host/posix/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <initializer_list>
#include <thread>

namespace host {

int takeOverTerminationSignals() {
  sigset_t blocked;
  sigset_t watched;
  sigemptyset(&blocked);
  sigemptyset(&watched);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaddset(&blocked, signal);
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&watched, signal);
  }
  sigset_t before;
  if (pthread_sigmask(SIG_BLOCK, &blocked, &before) != 0) return -1;
  const int descriptor = signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC);
  // Blocked and never read, the signals would be dead for the whole run:
  // without a descriptor they keep their default action instead.
  if (descriptor < 0) pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return descriptor;
}

bool takeTerminationSignal(int descriptor) {
  signalfd_siginfo info{};
  bool any = false;
  while (read(descriptor, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) any = true;
  return any;
}

void endProcessOnTerminationSignal(int descriptor) {
  if (descriptor < 0) return;
  std::thread([descriptor] {
    for (;;) {
      pollfd waiting{descriptor, POLLIN, 0};
      if (poll(&waiting, 1, -1) < 0 && errno != EINTR) return;
      signalfd_siginfo info{};
      if (read(descriptor, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        _exit(128 + static_cast<int>(info.ssi_signo));
    }
  }).detach();
}

}  // namespace host
