// A start-up timeline, for finding where a run spends its time. With
// KESTRUM_PATCH_TRACE=1 in the environment each mark prints the milliseconds
// since the program's own code began (the dynamic loader's work before that
// is not counted) and the phase to standard error:
//   kestrum-patch: trace   41.27 ms window shown
// Off by default: a mark then only tests a flag read once.
#pragma once

namespace host {

bool traceOn();
void traceMark(const char* phase);

}  // namespace host
