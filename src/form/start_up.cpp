/*
 * Builds the main window and TForm1, runs FormCreate while the window is hidden, shows it and runs
 * the message loop, then tears down in order and returns the exit code. A failure during building
 * is written to standard error and handed to the toolkit, and the run returns 1.
 */
#include "form/start_up.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/error_lines.h"
#include "core/layout.h"
#include "form/caught_message.h"
#include "form/handler_guard.h"
#include "form/outcome.h"
#include "form/tform1.h"
#include "host/fault_guard.h"
#include "host/standard_streams.h"
#include "host/trace.h"
#include "service/client_binding.h"

namespace form {

int RunProgram(window::Toolkit& toolkit, core::Presentation presentation, std::vector<std::string> commandLine) {
  std::unique_ptr<window::MainWindow> mainWindow;
  std::optional<TForm1> form1;
  try {
    mainWindow = toolkit.buildMainWindow(core::storedLayout());
    host::traceMark("window built");
    // Constructing the form binds Timer1's handler, which starts the timer, so a failure here also
    // counts as a build failure.
    form1.emplace(*mainWindow, core::storedLayout().timerIntervalMs, std::move(commandLine));
  } catch (...) {
    const std::string message = caughtMessage();
    host::writeErrorLine(core::windowNotBuiltLine(message));
    toolkit.reportBuildFailure(message);
    return 1;
  }

  // FormCreate runs under the error box, so a failure in it is shown and the window still appears.
  runWithErrorBox(*mainWindow, [&form1] { form1->FormCreate(&*form1); });
  host::traceMark("creation handler done");
  mainWindow->show();
  host::traceMark("window shown");
  toolkit.runMessageLoop(*mainWindow);
  host::traceMark("loop ended");

  int exitCode = 0;
  if (presentation == core::Presentation::Terminal)
    exitCode = core::terminalExitStatus(form1->Report ? form1->Report->kind : OutcomeKind::NotSwitched);
  form1.reset();  // the form goes first, and stops its timer
  // The window goes after the form, whose components refer into it.
  mainWindow.reset();
  // A library that faulted may not survive its own teardown at exit.
  if (service::clientLibraryBroken()) host::endProcessWithoutTeardown(exitCode);
  return exitCode;
}

}  // namespace form
