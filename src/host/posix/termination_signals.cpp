#include "host/posix/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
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
int loopEnd = -1;       // the pipe's end the window's loop watches
int loopEndWrite = -1;  // and the end the reader writes its request to
int signalWrite = -1;   // the pipe's end the handler writes to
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

// A pipe whose ends no child inherits; the read end optionally without
// blocking. pipe and fcntl, as pipe2 is not everywhere.
bool makePipe(int ends[2], bool nonBlockingRead) {
  if (pipe(ends) != 0) return false;
  const bool set = fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0 &&
                   (!nonBlockingRead || fcntl(ends[0], F_SETFL, O_NONBLOCK) == 0);
  if (set) return true;
  close(ends[0]);
  close(ends[1]);
  return false;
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
      const unsigned char request = 1;
      if (write(loopEndWrite, &request, 1) == 1) sleepMs(core::kLoopGraceMs);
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
  int loopPipe[2] = {-1, -1};
  if (!makePipe(signalPipe, false)) return -1;
  if (!makePipe(loopPipe, true)) {
    close(signalPipe[0]);
    close(signalPipe[1]);
    return -1;
  }
  loopEnd = loopPipe[0];
  loopEndWrite = loopPipe[1];
  signalWrite = signalPipe[1];
  // The reader blocks the signals for itself, so that the handler never
  // interrupts it; threads started later do not inherit that.
  sigset_t termination;
  sigemptyset(&termination);
  for (const int signal : kTermination) sigaddset(&termination, signal);
  pthread_sigmask(SIG_BLOCK, &termination, nullptr);
  pthread_t reader{};
  const bool started =
      fcntl(signalWrite, F_SETFL, O_NONBLOCK) == 0 &&
      pthread_create(&reader, nullptr, readSignals, reinterpret_cast<void*>(static_cast<std::intptr_t>(signalPipe[0]))) ==
          0;
  pthread_sigmask(SIG_SETMASK, &maskAtStart, nullptr);
  if (!started) {
    for (const int end : {signalPipe[0], signalPipe[1], loopPipe[0], loopPipe[1]}) close(end);
    loopEnd = -1;
    loopEndWrite = -1;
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
  // Everything waiting at once: the descriptor never blocks.
  bool any = false;
  unsigned char requests[16];
  ssize_t got = 0;
  while ((got = read(descriptor, requests, sizeof requests)) > 0 || (got < 0 && errno == EINTR)) any = any || got > 0;
  return any;
}

void enterRunPhase(core::RunPhase phase) { runPhase.store(phase); }

void reclaimTerminationSignals() {
  if (!takenOver) return;
  for (std::size_t i = 0; i < kTermination.size(); ++i) install(i);
}

}  // namespace host
