// The fault guard of the i686 build and the thread's SEH chain. A 32-bit
// Windows library registers exception handlers by pushing records onto a
// chain whose head is the first word of the thread's information block
// (fs:0), each record in the frame of the function that pushed it. A fault
// leaves those frames without unwinding them; the chain must then be as it
// was before the call, or the next exception on the thread walks into frames
// that no longer exist. x86_64 keeps no such chain, so only this build has
// the test.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>

#include "host/fault_guard.h"

namespace {

struct HandlerRecord {
  HandlerRecord* next;
  void* handler;
};

// Never called: the guard's vectored handler comes first and resumes the thread.
EXCEPTION_DISPOSITION __cdecl passOn(EXCEPTION_RECORD*, void*, CONTEXT*, void*) { return ExceptionContinueSearch; }

HandlerRecord* chainHead() {
  HandlerRecord* head = nullptr;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

// What a library's function compiled with a handler does: pushes its record,
// then faults before it pops it again. The fault is raised as the system
// raises an access violation, so that its kind does not depend on how the
// system names a processor's fault (the other tests' business): under
// qemu-user, which the 32-bit runs here go through, Wine names them from a
// trap number that the emulator does not give.
[[gnu::noinline]] void faultWithAHandlerRegistered() {
  HandlerRecord record{chainHead(), reinterpret_cast<void*>(&passOn)};
  asm volatile("movl %0, %%fs:0" : : "r"(&record) : "memory");
  RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
}

TEST(FaultGuardSehChain, IsAsBeforeTheCallAfterAFaultInAFrameThatRegisteredAHandler) {
  HandlerRecord* const before = chainHead();
  auto call = [] { faultWithAHandlerRegistered(); };
  EXPECT_EQ(host::runFaultGuarded(call), std::optional(core::Fault::AccessViolation));
  EXPECT_EQ(chainHead(), before) << "the chain still names the faulting frame's record";
  // An exception that the system dispatches through the chain afterwards.
  auto raising = [] { RaiseException(EXCEPTION_DATATYPE_MISALIGNMENT, 0, 0, nullptr); };
  EXPECT_EQ(host::runFaultGuarded(raising), std::optional(core::Fault::MisalignedData));
}

}  // namespace
