// The POSIX fault guard changes signal handling only for the length of the
// call: the handlers, the signal mask and the alternate stack from before
// are back afterwards, and a fault outside the call reaches the process's
// own handler.
#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <optional>
#include <thread>

#include "fault_makers.h"
#include "host/fault_guard.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

sigjmp_buf ownLanding;
volatile sig_atomic_t ownHandlerSaw = 0;

void ownHandler(int signal) {
  ownHandlerSaw = signal;
  siglongjmp(ownLanding, 1);
}

TEST(FaultGuardPosix, PutsBackWhatTheProcessHadAndLeavesLaterFaultsToIt) {
  struct sigaction own {};
  own.sa_handler = ownHandler;
  sigemptyset(&own.sa_mask);
  struct sigaction before[std::size(kSignals)] = {};
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &own, &before[i]);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t maskBefore;
  pthread_sigmask(SIG_BLOCK, &usr1, &maskBefore);
  stack_t altStackBefore{};
  sigaltstack(nullptr, &altStackBefore);

  auto faulting = [] { faulttest::writeThroughNull(); };
  EXPECT_EQ(host::runFaultGuarded(faulting), std::optional(core::Fault::AccessViolation));
  EXPECT_EQ(ownHandlerSaw, 0) << "the guarded fault reached the process's handler";

  for (int signal : kSignals) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, ownHandler) << "signal " << signal;
  }
  sigset_t maskNow;
  pthread_sigmask(SIG_BLOCK, nullptr, &maskNow);
  EXPECT_TRUE(sigismember(&maskNow, SIGUSR1));
  stack_t altStackNow{};
  sigaltstack(nullptr, &altStackNow);
  EXPECT_EQ(altStackNow.ss_sp, altStackBefore.ss_sp);
  EXPECT_EQ(altStackNow.ss_flags, altStackBefore.ss_flags);

  if (sigsetjmp(ownLanding, 1) == 0) faulttest::writeThroughNull();
  EXPECT_EQ(ownHandlerSaw, SIGSEGV) << "a fault outside the guard did not reach the process's handler";

  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before[i], nullptr);
  pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
}

// A guard lands only the faults of the thread that set it. A fault on another
// thread while the guard is in force goes to what the process had before:
// here a handler that ends the process with 42.
TEST(FaultGuardPosixThreads, AFaultOnAnotherThreadGoesToThePreviousAction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct sigaction own {};
        own.sa_handler = [](int) { _exit(42); };
        sigemptyset(&own.sa_mask);
        sigaction(SIGSEGV, &own, nullptr);
        std::atomic<bool> guarding{false};
        std::thread guarded([&guarding] {
          auto call = [&guarding] {
            guarding = true;
            for (;;) pause();
          };
          host::runFaultGuarded(call);
        });
        while (!guarding) std::this_thread::yield();
        faulttest::writeThroughNull();
        _exit(0);
      },
      testing::ExitedWithCode(42), "");
}

// Guards that start and end on two threads at once: each catches every fault
// of its own, also while the other is installing or restoring the handlers.
TEST(FaultGuardPosixThreads, TwoThreadsGuardingAtOnceCatchEveryFault) {
  constexpr int kRounds = 3000;
  std::atomic<int> caught{0};
  auto faultRepeatedly = [&caught] {
    for (int round = 0; round < kRounds; ++round) {
      auto faulting = [] { faulttest::writeThroughNull(); };
      if (host::runFaultGuarded(faulting) == std::optional(core::Fault::AccessViolation)) ++caught;
    }
  };
  std::thread first(faultRepeatedly);
  std::thread second(faultRepeatedly);
  first.join();
  second.join();
  EXPECT_EQ(caught, 2 * kRounds);
}

}  // namespace
