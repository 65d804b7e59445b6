// POSIX only: SIGTERM, SIGINT and SIGHUP as readable events.
//
// The Firebird client library installs its own SIGINT and SIGTERM handlers
// when it is loaded; they shut the engine down and leave the process running.
// So the three signals are blocked before any thread exists (Qt's and the
// engine's threads inherit the mask) and are read from a signalfd instead: no
// handler, whoever installs it, ever runs for them.
#pragma once

namespace host {

// Blocks the three signals in the calling thread and returns a descriptor
// that becomes readable when one arrives, or -1 when none can be made; then
// the signals are left unblocked, with the actions they had. A
// signal ignored when the program started (nohup, a shell's background job)
// stays blocked but is not watched, so it keeps having no effect.
int takeOverTerminationSignals();

// Reads the signals waiting on the descriptor, so it is not readable again
// until the next one. True when one was there.
bool takeTerminationSignal(int descriptor);

// For a run without a window: a thread of its own waits on the descriptor
// and ends the process with 128 + the signal's number, as shells report a
// signal, at once, also while the main thread is blocked inside the client
// library. The server's change is one step of its own: a database ends
// either switched or untouched. A descriptor of -1 is ignored.
void endProcessOnTerminationSignal(int descriptor);

}  // namespace host
