// The fault guard on POSIX. For the length of one call, SIGSEGV, SIGBUS,
// SIGILL and SIGFPE get a handler that runs on an alternate stack (a fault
// may come from an exhausted or broken stack) and jumps back to a point saved
// before the call. The handlers, the alternate stack and the signal mask in
// force before are put back afterwards, so a fault outside the call meets
// whatever the process had set up (or the system's default) as before. So are
// the program's own handlers of the termination signals, which the library
// may have taken over in the call (host/posix/termination_signals.h).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <memory>
#include <mutex>

#include "host/active_landing.h"
#include "host/fault_guard.h"
#include "host/posix/termination_signals.h"

namespace host {

namespace {

constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr std::size_t kSignalCount = std::size(kGuardedSignals);
constexpr std::size_t kMinimumAltStackSize = 64 * 1024;

// Where a fault on the guarded thread lands; filled by the handler.
struct Landing {
  sigjmp_buf jump;
  volatile sig_atomic_t signal = 0;
  volatile sig_atomic_t code = 0;
};

// Plain data only: the handler reads these, so nothing here may need
// construction or a lock.
thread_local Landing* activeLanding = nullptr;
// The actions from before the outermost guard in progress; guards may nest
// or overlap on several threads, and only the last one out restores them.
// The lock makes installing and restoring one step each: a guard that starts
// while another is still installing waits until the handlers are in place.
struct sigaction previousActions[kSignalCount];
int guardsInProgress = 0;
std::mutex installationLock;

std::size_t indexOf(int signal) {
  for (std::size_t i = 0; i < kSignalCount; ++i)
    if (kGuardedSignals[i] == signal) return i;
  return 0;
}

void onFault(int signal, siginfo_t* info, void* /*context*/) {
  Landing* landing = activeLanding;
  // Sent by a process rather than raised by the processor, or raised on
  // another thread: not ours. Give the signal back to what was there before.
  if (landing == nullptr || info == nullptr || info->si_code <= 0) {
    sigaction(signal, &previousActions[indexOf(signal)], nullptr);
    if (info == nullptr || info->si_code <= 0) raise(signal);
    return;  // a processor fault raises itself again on return
  }
  landing->signal = signal;
  landing->code = info->si_code;
  siglongjmp(landing->jump, 1);
}

core::Fault faultOf(int signal, int code) {
  switch (signal) {
    case SIGBUS:
      return code == BUS_ADRALN ? core::Fault::MisalignedData : core::Fault::BusError;
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? core::Fault::PrivilegedInstruction
                                                      : core::Fault::IllegalInstruction;
    case SIGFPE:
      return code == FPE_INTDIV || code == FPE_FLTDIV ? core::Fault::DivisionByZero
                                                      : core::Fault::ArithmeticError;
    default:
      return core::Fault::AccessViolation;
  }
}

// The handlers, the alternate stack and the unblocked signals, in force from
// construction to destruction; what was there before comes back at the end.
class Installation {
 public:
  Installation() {
    sigset_t guarded;
    sigemptyset(&guarded);
    for (int signal : kGuardedSignals) sigaddset(&guarded, signal);
    // A blocked synchronous fault would end the process at once.
    pthread_sigmask(SIG_UNBLOCK, &guarded, &previousMask_);

    stack_t current{};
    sigaltstack(nullptr, &current);
    // The alternate stack cannot be changed while it is in use; a guard
    // inside a signal handler keeps the one it runs on.
    if ((current.ss_flags & SS_ONSTACK) == 0) {
      const long minimum = sysconf(_SC_SIGSTKSZ);
      const std::size_t size = std::max(kMinimumAltStackSize, minimum > 0 ? static_cast<std::size_t>(minimum) : 0);
      altStack_ = std::make_unique<char[]>(size);
      stack_t ours{};
      ours.ss_sp = altStack_.get();
      ours.ss_size = size;
      ours.ss_flags = 0;
      altStackSet_ = sigaltstack(&ours, &previousAltStack_) == 0;
    }

    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    const std::lock_guard<std::mutex> lock(installationLock);
    if (guardsInProgress++ == 0)
      for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kGuardedSignals[i], &action, &previousActions[i]);
  }

  ~Installation() {
    {
      const std::lock_guard<std::mutex> lock(installationLock);
      if (--guardsInProgress == 0)
        for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kGuardedSignals[i], &previousActions[i], nullptr);
    }
    if (altStackSet_) sigaltstack(&previousAltStack_, nullptr);
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }

  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

 private:
  sigset_t previousMask_{};
  std::unique_ptr<char[]> altStack_;
  stack_t previousAltStack_{};
  bool altStackSet_ = false;
};

// The termination signals' handlers are the program's again when the call is over, however it ended.
class TerminationSignalsReclaimed {
 public:
  TerminationSignalsReclaimed() = default;
  ~TerminationSignalsReclaimed() { reclaimTerminationSignals(); }
  TerminationSignalsReclaimed(const TerminationSignalsReclaimed&) = delete;
  TerminationSignalsReclaimed& operator=(const TerminationSignalsReclaimed&) = delete;
};

}  // namespace

std::optional<core::Fault> runFaultGuarded(void (*call)(void* context), void* context) {
  // Nothing that changes after sigsetjmp lives in this frame: the landing is
  // written through a pointer and read back through the same one.
  const TerminationSignalsReclaimed reclaimed;
  const Installation installation;
  Landing landing;
  const ActiveLanding active(activeLanding, &landing);
  if (sigsetjmp(landing.jump, 1) == 0) {
    call(context);
    return std::nullopt;
  }
  return faultOf(landing.signal, landing.code);
}

[[noreturn]] void endProcessWithoutTeardown(int exitCode) { _exit(exitCode); }

}  // namespace host
