// kestrum-patch for Linux. The road to a window (startWindow, below) ends
// in a started toolkit: then the program's start-up builds the main form,
// lets its creation handler do the program's one job, and runs the message
// loop until the window closes. Or it ends in why there is none (no display
// named, one that does not answer or refuses, a Qt platform that draws where
// nobody can look, no module or one that cannot serve, no platform plugin):
// then one line says why, where there is anything to say, and the same
// start-up runs on the terminal's form: the report goes to standard output
// and the outcome becomes the exit status. The program itself links no
// toolkit. Asked for --help or --version, it prints and ends.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/command_line.h"
#include "core/information_request.h"
#include "core/outcome.h"
#include "core/presentation.h"
#include "core/termination.h"
#include "core/usage.h"
#include "core/window_road.h"
#include "form/start_up.h"
#include "host/host.h"
#include "host/linux/window_road.h"
#include "host/posix/character_type.h"
#include "host/posix/firebird_lock.h"
#include "host/posix/standard_descriptors.h"
#include "host/standard_streams.h"
#include "host/posix/termination_signals.h"
#include "host/trace.h"
#include "program/information.h"
#include "window/terminal/terminal_form.h"
#include "window/window_module.h"
#include "window_module_build.h"

namespace {

using Entry = decltype(&kestrum_patch_window_module_start);
using Kind = core::Obstacle::Kind;

core::NoWindow unusable(std::string said) { return {{Kind::ModuleUnusable, {}, std::move(said), {}}}; }

// The module beside the program, of this very build: its entry point.
core::Onward<Entry> windowModule(void (*traceMark)(const char* phase)) {
  std::string said;
  const std::string path = core::windowModulePath(host::ownProgramFile(&said));
  if (path.empty()) return unusable(said);
  // A name with a slash is taken as it stands: no search path is consulted.
  core::LibraryLoadFailure failure;
  const auto module = host::loadLibrary(path, &failure);
  if (module == nullptr && !failure.found)
    return core::NoWindow{{Kind::ModuleMissing, {}, failure.message, KP_WINDOW_MODULE_PACKAGE}};
  if (module == nullptr) return unusable(failure.message);
  if (traceMark != nullptr) traceMark("window module loaded");

  // Nothing else of a module from another build is touched.
  const auto* build = static_cast<const char*>(module->symbol(window::kWindowModuleBuildSymbol));
  if (build == nullptr) return unusable(module->lastLookupFailure().text);
  if (std::strcmp(build, KP_WINDOW_MODULE_BUILD) != 0)
    return core::NoWindow{{Kind::ModuleOfAnotherBuild, path, build, KP_WINDOW_MODULE_BUILD}};
  const auto entry = reinterpret_cast<Entry>(module->symbol(window::kWindowModuleEntrySymbol));
  if (entry == nullptr) return unusable(module->lastLookupFailure().text);
  return entry;
}

// The road to a window, walked once (core/window_road.h): what the host
// finds, the platforms worth trying, the module, its start. Whatever stands
// in the way ends the walk, and comes back as the stage where it stood said it.
core::Onward<std::unique_ptr<window::Toolkit>> startWindow(window::ModuleServices lent) {
  auto chosen = core::platformsToTry(host::surroundings());
  if (auto* why = std::get_if<core::NoWindow>(&chosen)) return std::move(*why);
  // From here a signal ends the run as closing the window would.
  host::enterRunPhase(core::RunPhase::Window);
  auto module = windowModule(lent.traceMark);
  if (auto* why = std::get_if<core::NoWindow>(&module)) return std::move(*why);
  lent.platforms = std::get<std::vector<core::Platform>>(std::move(chosen));
  return std::get<Entry>(module)(lent);
}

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

  window::ModuleServices lent;
  lent.programName = argv[0];
  // A signal ends the loop as closing the window does; main returns, so the
  // client library shuts its engine down as at every ordinary ending.
  lent.endLoopDescriptor = loopEnd;
  lent.takeEndRequest = host::takeTerminationSignal;
  lent.traceMark = host::traceOn() ? host::traceMark : nullptr;
  lent.qtNotStarted = endWhereQtDidNotStart;
  auto window = startWindow(std::move(lent));
  if (auto* toolkit = std::get_if<std::unique_ptr<window::Toolkit>>(&window)) {
    host::traceMark("toolkit started");
    return form::RunProgram(**toolkit, core::Presentation::Window, std::move(commandLine));
  }
  host::enterRunPhase(core::RunPhase::Terminal);
  const std::string why = core::noWindowLine(std::get<core::NoWindow>(window));
  if (!why.empty()) host::writeErrorLine(why);

  window::terminal::TerminalToolkit toolkit;
  return form::RunProgram(toolkit, core::Presentation::Terminal, std::move(commandLine));
}
