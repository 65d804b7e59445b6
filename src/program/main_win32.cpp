// kestrum-patch.exe: the program's start-up builds the main form from its
// stored layout, lets its creation handler do the program's one job while
// the window is still hidden, then shows the window and runs the message
// loop until the form closes. A form that cannot be built (the window, its
// controls, or Timer1) ends the program with the system's message and exit
// code 1.
//
// Where nobody can see a window (a window station without WSF_VISIBLE: a
// service, a scheduled task run without a logged-on user, a remote shell),
// the same start-up runs on the terminal's form instead: the report on
// standard output where there is one, the record line on standard error,
// and the outcome as the exit status, as kestrum-patch.com always does.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/presentation.h"
#include "form/start_up.h"
#include "host/win32/command_line.h"
#include "host/win32/window_station.h"
#include "window/terminal/terminal_form.h"
#include "window/win32/win32_toolkit.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand) {
  if (core::chooseWindowsPresentation(host::windowStationVisible()) == core::Presentation::Terminal) {
    window::terminal::TerminalToolkit toolkit;
    return form::RunProgram(toolkit, core::Presentation::Terminal, host::commandLineTokens());
  }
  window::win32::Win32Toolkit toolkit(instance, showCommand);
  return form::RunProgram(toolkit, core::Presentation::Window, host::commandLineTokens());
}
