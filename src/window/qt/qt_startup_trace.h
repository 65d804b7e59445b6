// A start-up timeline of the Linux program, for finding where a run spends
// its time. With KESTRUM_PATCH_TRACE=1 in the environment each mark prints
// the milliseconds since the program's own code began (the dynamic loader's
// work before that is not counted) and the phase to standard error:
//   kestrum-patch: trace   41.27 ms window shown
// Off by default: a mark then only tests a flag read once, and no event
// filter is installed.
#pragma once

class QApplication;

namespace window::qt {

void traceMark(const char* phase);

// Marks the first paint of any widget and every close request, from the
// application's event stream.
void traceWindowEvents(QApplication& application);

}  // namespace window::qt
