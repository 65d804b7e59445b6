// Windows only: Ctrl+C, Ctrl+Break and a closed console window for the
// console companion.
#pragma once

namespace host {

// The status of a run that Ctrl+C, Ctrl+Break or the closing of its console
// ended: the system's own STATUS_CONTROL_C_EXIT (0xC000013A), which cmd
// shows as -1073741510 and which every caller already knows.
inline constexpr unsigned long kInterruptedStatus = 0xC000013AUL;

// From now on such an event ends the process at once with that status,
// whatever it is doing: inside the client library's call the server has
// either made the change or not, and there is nothing to undo. The library's
// own teardown does not run, as it may wait for the very call it interrupts.
void endOnConsoleInterrupt();

}  // namespace host
