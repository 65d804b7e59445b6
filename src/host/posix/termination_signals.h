// SIGTERM, SIGINT and SIGHUP, read from the moment main takes them over (once
// the standard descriptors are open and --help or --version has not ended
// the run, before anything that could wait on the outside world) to the end
// of the run, and children that start clean.
//
// A handler of the program's own turns each signal into a byte on a pipe,
// and a thread of its own reads the pipe and does what the run's phase asks
// (core/termination.h). So no phase of the run (the lock directory, the
// display check, the toolkit's start, a call blocked in the client library,
// the message loop) leaves a signal waiting.
//
// Nothing is blocked: a blocked mask is inherited across fork and exec, and
// code that saves the mask before it forks and puts it back in the child
// (libdbus does, when Qt's D-Bus autolaunch starts dbus-launch and a
// dbus-daemon) would pass it on to helpers that then outlive the program deaf
// to SIGTERM. A handler is not inherited across exec. Besides, the child of
// every fork gets back the mask and the dispositions (SIGPIPE's too) that the
// program was started with.
//
// The Firebird client library installs its own SIGINT and SIGTERM handlers
// at its first call; they shut the engine down and leave the process running.
// It calls a handler that was there before as well, so the program's still
// runs; after every call into the library (host/fault_guard.h) the program's
// own handlers are put back. Only a signal that was ignored at the start and
// comes while that first call runs meets the library's handler alone.
#pragma once

#include "core/termination.h"

namespace host {

// Call first in main, before any other thread exists. Installs the handlers
// and starts the thread that reads the signals; a signal ignored when the
// program started (nohup, a shell's background job) stays ignored. The phase
// is Starting.
//
// Returns the descriptor for the window's message loop: it becomes readable
// when a signal asks the loop to end. -1 where no pipe, descriptor or thread
// can be had; then the signals are left with the actions they had.
int takeOverTerminationSignals();

// For the loop: consumes what is waiting on that descriptor, true when a
// request to end was there.
bool takeTerminationSignal(int descriptor);

// From now on a signal does what this phase asks. Whoever decides between
// window and terminal (also a window's fallback to the terminal) says so.
void enterRunPhase(core::RunPhase phase);

// Puts the program's own handlers (and the ignored signals' SIG_IGN) back
// where a library has put its own; nothing before takeOverTerminationSignals.
void reclaimTerminationSignals();

}  // namespace host
