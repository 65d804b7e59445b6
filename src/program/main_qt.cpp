// kestrum-patch for Linux: Qt starts, then the program's start-up builds the
// main form, lets its creation handler do the program's one job, and runs the
// message loop until the window closes.
#include "form/start_up.h"
#include "host/command_line_capture.h"
#include "window/qt/qt_application.h"
#include "window/qt/qt_startup_trace.h"
#include "window/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  // Before Qt takes its own options out of the argument vector.
  host::captureArguments(argc, argv);
  const auto application = window::qt::startApplication(argc, argv);
  window::qt::traceMark("toolkit started");
  window::qt::traceWindowEvents(*application);

  window::qt::QtToolkit toolkit(*application);
  const int exitCode = form::RunProgram(toolkit);
  window::qt::traceMark("loop ended");
  // The run is over; what must happen before the process ends goes here.
  return exitCode;
}
