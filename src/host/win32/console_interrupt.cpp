#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "host/win32/console_interrupt.h"

namespace host {

namespace {

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      TerminateProcess(GetCurrentProcess(), static_cast<UINT>(kInterruptedStatus));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void endOnConsoleInterrupt() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

}  // namespace host
