// kestrum-patch for Linux: Qt starts, then the program's start-up builds the
// main form, lets its creation handler do the program's one job, and runs the
// message loop until the window closes.
#include "form/start_up.h"
#include "host/command_line_capture.h"
#include "host/posix/firebird_lock.h"
#include "host/posix/termination_signals.h"
#include "host/trace.h"
#include "window/qt/qt_application.h"
#include "window/qt/qt_startup_trace.h"
#include "window/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  // Both before the first thread starts: the signal mask is inherited by
  // every later thread, and setenv is only safe while nothing else runs.
  const int terminationSignals = host::takeOverTerminationSignals();
  host::usePrivateLockDirectoryWhereNeeded();
  host::captureArguments(argc, argv);
  const auto application = window::qt::startApplication(argv[0]);
  host::traceMark("toolkit started");
  window::qt::traceWindowEvents(*application);
  // A signal ends the loop as closing the window does; main returns, so the
  // client library shuts its engine down as at every ordinary ending.
  window::qt::endLoopWhenReadable(*application, terminationSignals, host::takeTerminationSignal);

  window::qt::QtToolkit toolkit(*application);
  return form::RunProgram(toolkit);
}
