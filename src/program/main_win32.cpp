// kestrum-patch for Windows: the program's start-up builds the main form from
// its stored layout, lets its creation handler do the program's one job while
// the window is still hidden, then shows the window and runs the message loop
// until the form closes. A form that cannot be built (the window, its
// controls, or Timer1) ends the program with the system's message and exit
// code 1.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "form/start_up.h"
#include "window/win32/win32_toolkit.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand) {
  window::win32::Win32Toolkit toolkit(instance, showCommand);
  return form::RunProgram(toolkit);
}
