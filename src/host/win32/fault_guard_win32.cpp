// The fault guard on Windows. MinGW-w64 has no __try, so for the length of
// one call a vectored exception handler watches for the processor faults
// below. When one is raised on the guarded thread, the handler rewrites the
// thread's context to resume in a landing routine on a fresh part of the same
// stack, and the landing routine jumps back to the point saved before the
// call with __builtin_longjmp.
//
// The jump is GCC's builtin pair rather than the C runtime's longjmp: on
// x86_64 MinGW's longjmp unwinds through RtlUnwindEx, which would have to walk
// the faulting library's frames and the landing routine's made-up frame. The
// builtin pair only restores the frame and stack pointers and jumps, and the
// function that saved the point keeps every callee-saved register in its own
// frame. Leaving the handler by returning EXCEPTION_CONTINUE_EXECUTION, not by
// jumping out of it, lets the system finish its exception dispatch. On i686
// the library's frames may have registered handlers in the thread's SEH
// chain; the chain is put back as it was before the call.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "host/active_landing.h"
#include "host/fault_guard.h"

namespace host {

namespace {

// Room left below the faulting stack pointer before the landing routine's
// frame, beyond anything the faulting code may still use.
constexpr std::uintptr_t kStackGap = 512;

struct Landing {
  void* jump[5];  // __builtin_setjmp's buffer
  DWORD code = 0;
  void* sehChain = nullptr;  // i686 only: the head of the thread's SEH chain
};

thread_local Landing* activeLanding = nullptr;

bool isGuardedFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return true;
    default:
      return false;
  }
}

core::Fault faultOf(DWORD code) {
  switch (code) {
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return core::Fault::IllegalInstruction;
    case EXCEPTION_PRIV_INSTRUCTION:
      return core::Fault::PrivilegedInstruction;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return core::Fault::DivisionByZero;
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return core::Fault::MisalignedData;
    default:
      return core::Fault::AccessViolation;
  }
}

[[noreturn]] void land() { __builtin_longjmp(activeLanding->jump, 1); }

LONG CALLBACK onException(EXCEPTION_POINTERS* pointers) {
  Landing* landing = activeLanding;
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (landing == nullptr || !isGuardedFault(code)) return EXCEPTION_CONTINUE_SEARCH;
  landing->code = code;
  CONTEXT* context = pointers->ContextRecord;
  const auto landingAddress = reinterpret_cast<std::uintptr_t>(&land);
  // The landing routine starts as if called: the stack 16-byte aligned
  // before the call, one return address's width below that.
#if defined(__x86_64__)
  context->Rsp = ((context->Rsp - kStackGap) & ~std::uintptr_t{15}) - sizeof(void*);
  context->Rip = landingAddress;
#else
  context->Esp = static_cast<DWORD>(((context->Esp - kStackGap) & ~std::uintptr_t{15}) - sizeof(void*));
  context->Eip = static_cast<DWORD>(landingAddress);
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

// The head of the SEH chain is the first word of the thread's information
// block, at fs:0. x86_64 keeps no such chain: its unwinding uses tables.
void* sehChain() {
  void* head = nullptr;
#if defined(__i386__)
  asm volatile("movl %%fs:0, %0" : "=r"(head));
#endif
  return head;
}

void restoreSehChain([[maybe_unused]] void* head) {
#if defined(__i386__)
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
#endif
}

class Registration {
 public:
  Registration() : handle_(AddVectoredExceptionHandler(1, onException)) {}
  ~Registration() {
    if (handle_ != nullptr) RemoveVectoredExceptionHandler(handle_);
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  void* handle_;
};

// Saves the point to come back to and makes the call; true when a fault
// brought it back. Kept apart so that this frame holds nothing but the jump
// buffer's owner, and never inlined, so that its frame is the one restored.
[[gnu::noinline]] bool faulted(Landing& landing, void (*call)(void*), void* context) {
  if (__builtin_setjmp(landing.jump) != 0) return true;
  call(context);
  return false;
}

}  // namespace

std::optional<core::Fault> runFaultGuarded(void (*call)(void* context), void* context) {
  Landing landing;
  landing.sehChain = sehChain();
  const ActiveLanding active(activeLanding, &landing);
  const Registration registration;
  if (!faulted(landing, call, context)) return std::nullopt;
  restoreSehChain(landing.sehChain);
  return faultOf(landing.code);
}

[[noreturn]] void endProcessWithoutTeardown(int exitCode) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
  // TerminateProcess on the own process does not return; should it, end anyway.
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace host
