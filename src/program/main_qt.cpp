// kestrum-patch for Linux: Qt starts, the main form is built from its stored
// layout, its creation handler does the program's one job, and the message
// loop runs until the window closes.
#include <cstdio>
#include <exception>
#include <memory>

#include "core/layout.h"
#include "form/handler_guard.h"
#include "form/tform1.h"
#include "host/command_line_capture.h"
#include "host/posix/firebird_lock.h"
#include "host/posix/termination_signals.h"
#include "window/qt/qt_application.h"
#include "window/qt/qt_form.h"

int main(int argc, char** argv) {
  // Both before the first thread starts: the signal mask is inherited by
  // every later thread, and setenv is only safe while nothing else runs.
  const int terminationSignals = host::takeOverTerminationSignals();
  host::usePrivateLockDirectoryWhereNeeded();
  host::captureArguments(argc, argv);
  const auto application = window::qt::startApplication(argv[0]);
  // A signal ends the loop as closing the window does; main returns, so the
  // client library shuts its engine down as at every ordinary ending.
  window::qt::endLoopWhenReadable(*application, terminationSignals, host::takeTerminationSignal);

  std::unique_ptr<window::qt::QtForm> mainWindow;
  try {
    mainWindow = std::make_unique<window::qt::QtForm>(core::storedLayout());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrum-patch: cannot build the main window: %s\n", e.what());
    return 1;
  }
  form::TForm1 form1(*mainWindow, mainWindow->label1(), mainWindow->label2(), mainWindow->timer1(),
                     core::storedLayout().timerIntervalMs);
  form::runGuarded(*mainWindow, [&form1] { form1.FormCreate(&form1); });

  mainWindow->show();
  application->exec();
  return 0;
}
