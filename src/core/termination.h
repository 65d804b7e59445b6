// What a termination signal (SIGTERM, SIGINT, SIGHUP) does to a run, by the
// phase the run is in. The host catches the signals from before the first
// step that could wait on the outside world on, blocking none of them, and
// asks this what to do (host/posix/termination_signals.h).
#pragma once

namespace core {

enum class RunPhase {
  Starting,  // before window or terminal is decided
  Terminal,  // the report goes to standard output
  Window,    // a window is being started, shown, or has been closed
};

struct TerminationAction {
  // A window's message loop is asked to end first, as closing the window
  // ends it, so the program ends the ordinary way; the process is ended
  // after kLoopGraceMs all the same, as a loop that cannot run (the window
  // is still starting, the switch blocks in the client library, the X
  // server is frozen) must not hold it.
  bool askLoopFirst = false;
  int exitStatus = 0;
};

inline constexpr int kLoopGraceMs = 300;

// Terminal and start-up: 128 + the signal's number, as shells report one.
// Window: 0, as closing the window.
TerminationAction terminationAction(RunPhase phase, int signalNumber);

}  // namespace core
