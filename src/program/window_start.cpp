#include "program/window_start.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/termination.h"
#include "host/host.h"
#include "host/linux/window_road.h"
#include "host/posix/termination_signals.h"
#include "window_module_build.h"

namespace program {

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

}  // namespace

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

}  // namespace program
