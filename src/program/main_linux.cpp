// kestrum-patch for Linux. Where a window can be shown, the window module
// (window-qt.so, beside the program) starts Qt, then the program's start-up
// builds the main form, lets its creation handler do the program's one job,
// and runs the message loop until the window closes. Where none can (no
// display named, one that does not answer or refuses, a Qt platform that
// draws where nobody can look, no module, a module that will not load, no
// platform plugin), the same start-up runs on the terminal's form: the report
// goes to standard output and the outcome becomes the exit status. The
// program itself links no toolkit. Asked for --help or --version, it prints
// and ends.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/command_line.h"
#include "core/no_window_lines.h"
#include "core/information_request.h"
#include "core/presentation.h"
#include "core/termination.h"
#include "core/usage.h"
#include "core/outcome.h"
#include "form/start_up.h"
#include "host/host.h"
#include "host/posix/character_type.h"
#include "host/linux/display_probe.h"
#include "host/posix/firebird_lock.h"
#include "host/posix/standard_descriptors.h"
#include "host/standard_streams.h"
#include "host/posix/termination_signals.h"
#include "host/trace.h"
#include "program/information.h"
#include "program/window_start.h"
#include "window/terminal/terminal_form.h"

namespace {

// Qt could not start its platform after all and is about to abort: the run
// ends here, unswitched, as a terminal's run that did nothing would.
void endWhereQtDidNotStart(const char* qtWords) {
  host::writeErrorLine(core::qtNotStartedLine(qtWords));
  std::_Exit(core::terminalExitStatus(core::OutcomeKind::NotSwitched));
}

}  // namespace

int main(int argc, char** argv) {
  host::openClosedStandardDescriptors();
  // Printing the usage or the version needs no thread of its own: a signal
  // keeps its default action for that moment.
  // The user's tokens, each a path: Qt is given only the program's name and
  // the platform, so none of them can be taken for one of its options.
  std::vector<std::string> commandLine = core::argumentTokens(argc, argv);
  if (const auto request = core::informationRequest(commandLine);
      request != core::InformationRequest::None)
    return program::printInformation(request, core::linuxUsageText());

  // From here to the end a termination signal is read at once, in every
  // phase (host/posix/termination_signals.h). Its thread touches neither the
  // environment nor the locale, so the lock directory and the character
  // type set below stay safe.
  const int loopEnd = host::takeOverTerminationSignals();

  host::usePrivateLockDirectoryWhereNeeded();
  host::useUtf8CharacterTypeWhereNeeded();

  // One road to a window: the choice from the displays found, then the
  // module, then its platforms; whatever stands in the way fills one report.
  const core::DisplayEnvironment found = host::displayEnvironment();
  core::PresentationChoice choice = core::choosePresentation(found);
  core::NoWindow why = std::move(choice.why);
  if (choice.presentation == core::Presentation::Window) {
    host::enterRunPhase(core::RunPhase::Window);
    window::ModuleServices services;
    services.programName = argv[0];
    services.platforms = std::move(choice.platforms);
    services.displays = found;
    // A signal ends the loop as closing the window does; main returns, so the
    // client library shuts its engine down as at every ordinary ending.
    services.endLoopDescriptor = loopEnd;
    services.takeEndRequest = host::takeTerminationSignal;
    services.traceMark = host::traceOn() ? host::traceMark : nullptr;
    services.qtNotStarted = endWhereQtDidNotStart;
    window::ModuleStart window = program::startWindow(services);
    if (window.toolkit) {
      host::traceMark("toolkit started");
      return form::RunProgram(*window.toolkit, core::Presentation::Window, std::move(commandLine));
    }
    why = std::move(window.why);
  }
  host::enterRunPhase(core::RunPhase::Terminal);
  if (const std::string line = core::noWindowLine(why, found); !line.empty()) host::writeErrorLine(line);

  window::terminal::TerminalToolkit toolkit;
  return form::RunProgram(toolkit, core::Presentation::Terminal, std::move(commandLine));
}
