// The fault guard: a processor fault inside a foreign library's call becomes
// an answer instead of the end of the process. Only the calling thread is
// guarded, and only while the call runs; a fault anywhere else is left to
// the system. host/posix installs signal handlers on an alternate stack for
// the length of the call; host/win32 registers a vectored exception handler.
#pragma once
#include <optional>

#include "core/faults.h"

namespace host {

// Runs call(context) on this thread. Guards may run on several threads at
// once; each catches only the faults of its own thread. Not for use inside a
// signal handler: starting and ending a guard takes a lock on POSIX. A fault raised on this thread while it
// runs ends the call where it is and is returned; nothing comes back when the
// call returned by itself. A C++ exception thrown by the call passes through.
//
// A fault leaves the call's frames without unwinding them: the call must own
// nothing that needs destroying, which holds for a plain call of a C
// function. What the faulting library holds stays as it was, so a caller
// should not call into it again.
std::optional<core::Fault> runFaultGuarded(void (*call)(void* context), void* context);

template <typename Call>
std::optional<core::Fault> runFaultGuarded(Call& call) {
  return runFaultGuarded([](void* context) { (*static_cast<Call*>(context))(); }, &call);
}

// Ends the process at once with this exit code, running no exit handler,
// static destructor or library teardown: for a process whose loaded library
// may be in a state that its own teardown cannot survive.
[[noreturn]] void endProcessWithoutTeardown(int exitCode);

}  // namespace host
