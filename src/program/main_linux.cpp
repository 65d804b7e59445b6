// kestrum-patch for Linux. Where a display can be opened, Qt starts, then the
// program's start-up builds the main form, lets its creation handler do the
// program's one job, and runs the message loop until the window closes.
// Where none can (none is named, or the one named does not answer), the same
// start-up runs on the terminal's form: the report goes to standard output
// and the outcome becomes the exit status, and no toolkit is started. Asked
// for --help or --version, it prints and ends.
#include <cstdio>
#include <string>

#include "core/run_mode.h"
#include "form/start_up.h"
#include "host/command_line_capture.h"
#include "host/host.h"
#include "host/posix/character_type.h"
#include "host/posix/display_probe.h"
#include "host/posix/firebird_lock.h"
#include "host/posix/standard_descriptors.h"
#include "host/posix/termination_signals.h"
#include "host/trace.h"
#include "program/information.h"
#include "window/qt/qt_application.h"
#include "window/qt/qt_startup_trace.h"
#include "window/qt/qt_toolkit.h"
#include "window/terminal/terminal_form.h"

namespace {

int printInformation(core::InformationRequest request) {
  const std::string text =
      request == core::InformationRequest::Help ? program::usageText() : program::versionText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

core::Presentation presentationHere() {
  const auto value = [](const char* name) { return host::environmentVariable(name).value_or(""); };
  core::DisplayEnvironment found{value("DISPLAY"), value("WAYLAND_DISPLAY"), value("QT_QPA_PLATFORM")};
  found.displayAnswers = !found.display.empty() && host::xDisplayAnswers(found.display);
  found.waylandDisplayAnswers =
      !found.waylandDisplay.empty() && host::waylandDisplayAnswers(found.waylandDisplay, value("XDG_RUNTIME_DIR"));
  return core::choosePresentation(found);
}

}  // namespace

int main(int argc, char** argv) {
  host::openClosedStandardDescriptors();
  host::captureArguments(argc, argv);
  if (const auto request = core::informationRequest(host::commandLineTokens());
      request != core::InformationRequest::None)
    return printInformation(request);

  // All before the first thread starts: the signal mask is inherited by
  // every later thread, and setenv is only safe while nothing else runs.
  const int terminationSignals = host::takeOverTerminationSignals();
  host::usePrivateLockDirectoryWhereNeeded();
  host::useUtf8WhereNoLocaleIsSet();

  if (presentationHere() == core::Presentation::Terminal) {
    host::endProcessOnTerminationSignal(terminationSignals);
    window::terminal::TerminalToolkit toolkit;
    return form::RunProgram(toolkit, core::Presentation::Terminal);
  }

  const auto application = window::qt::startApplication(argv[0]);
  host::traceMark("toolkit started");
  window::qt::traceWindowEvents(*application);
  // A signal ends the loop as closing the window does; main returns, so the
  // client library shuts its engine down as at every ordinary ending.
  window::qt::endLoopWhenReadable(*application, terminationSignals, host::takeTerminationSignal);

  window::qt::QtToolkit toolkit(*application);
  return form::RunProgram(toolkit, core::Presentation::Window);
}
