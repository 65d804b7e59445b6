#include "host/linux/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>

namespace host {

namespace {

constexpr std::array<int, 3> kTermination{SIGTERM, SIGINT, SIGHUP};
// What a child gets back. SIGPIPE is among them: the program may ignore it
// for its own writes, a child must not inherit that.
constexpr std::array<int, 4> kRestoredInChildren{SIGTERM, SIGINT, SIGHUP, SIGPIPE};

std::atomic<core::RunPhase> runPhase{core::RunPhase::Starting};
std::atomic<bool> takenOver{false};
// Set before the handlers are installed and the reader starts, never changed after.
int loopEnd = -1;      // eventfd the window's loop watches
int signalWrite = -1;  // the pipe's end the handler writes to
sigset_t maskAtStart;
std::array<struct sigaction, kRestoredInChildren.size()> actionsAtStart{};
std::array<bool, kTermination.size()> ignoredAtStart{};

void onTerminationSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // Non-blocking: a pipe full of signals already says enough.
  [[maybe_unused]] const ssize_t written = write(signalWrite, &byte, 1);
  errno = savedErrno;
}

void install(std::size_t index) {
  struct sigaction action {};
  action.sa_handler = ignoredAtStart[index] ? SIG_IGN : onTerminationSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int other : kTermination) sigaddset(&action.sa_mask, other);
  sigaction(kTermination[index], &action, nullptr);
}

// Runs in the child of every fork, where only async-signal-safe calls are allowed.
void startChildClean() {
  for (std::size_t i = 0; i < kRestoredInChildren.size(); ++i)
    sigaction(kRestoredInChildren[i], &actionsAtStart[i], nullptr);
  pthread_sigmask(SIG_SETMASK, &maskAtStart, nullptr);
}

void sleepMs(int ms) {
  timespec rest{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

void* readSignals(void* argument) {
  const int signalRead = static_cast<int>(reinterpret_cast<std::intptr_t>(argument));
  for (;;) {
    unsigned char signal = 0;
    const ssize_t got = read(signalRead, &signal, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return nullptr;
    const core::TerminationAction action = core::terminationAction(runPhase.load(), signal);
    if (action.askLoopFirst) {
      const std::uint64_t one = 1;
      if (write(loopEnd, &one, sizeof one) == static_cast<ssize_t>(sizeof one)) sleepMs(core::kLoopGraceMs);
    }
    // The server's change is one step of its own: a database ends either
    // switched or untouched.
    _exit(action.exitStatus);
  }
}

}  // namespace

int takeOverTerminationSignals() {
  for (std::size_t i = 0; i < kRestoredInChildren.size(); ++i)
    sigaction(kRestoredInChildren[i], nullptr, &actionsAtStart[i]);
  for (std::size_t i = 0; i < kTermination.size(); ++i) ignoredAtStart[i] = actionsAtStart[i].sa_handler == SIG_IGN;
  pthread_sigmask(SIG_SETMASK, nullptr, &maskAtStart);

  int signalPipe[2] = {-1, -1};
  if (pipe2(signalPipe, O_CLOEXEC) != 0) return -1;
  loopEnd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  signalWrite = signalPipe[1];
  // The reader blocks the signals for itself, so that the handler never
  // interrupts it; threads started later do not inherit that.
  sigset_t termination;
  sigemptyset(&termination);
  for (const int signal : kTermination) sigaddset(&termination, signal);
  pthread_sigmask(SIG_BLOCK, &termination, nullptr);
  pthread_t reader{};
  const bool started =
      loopEnd >= 0 && fcntl(signalWrite, F_SETFL, O_NONBLOCK) == 0 &&
      pthread_create(&reader, nullptr, readSignals, reinterpret_cast<void*>(static_cast<std::intptr_t>(signalPipe[0]))) ==
          0;
  pthread_sigmask(SIG_SETMASK, &maskAtStart, nullptr);
  if (!started) {
    close(signalPipe[0]);
    close(signalPipe[1]);
    if (loopEnd >= 0) close(loopEnd);
    loopEnd = -1;
    signalWrite = -1;
    return -1;
  }
  pthread_detach(reader);
  pthread_atfork(nullptr, nullptr, startChildClean);
  for (std::size_t i = 0; i < kTermination.size(); ++i) install(i);
  takenOver = true;
  return loopEnd;
}

bool takeTerminationSignal(int descriptor) {
  std::uint64_t count = 0;
  return read(descriptor, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

void enterRunPhase(core::RunPhase phase) { runPhase.store(phase); }

void reclaimTerminationSignals() {
  if (!takenOver) return;
  for (std::size_t i = 0; i < kTermination.size(); ++i) install(i);
}

}  // namespace host
