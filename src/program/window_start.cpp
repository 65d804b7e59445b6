#include "program/window_start.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/window_module_path.h"
#include "host/host.h"
#include "host/linux/program_file.h"
#include "window_module_build.h"

namespace program {

namespace {

using Kind = core::NoWindow::Kind;

window::ModuleStart noWindow(Kind kind, std::string module = {}, std::string systemWords = {}) {
  window::ModuleStart start;
  start.why.kind = kind;
  start.why.module = std::move(module);
  start.why.systemWords = std::move(systemWords);
  return start;
}

}  // namespace

window::ModuleStart startWindow(const window::ModuleServices& services) {
  const std::string path = core::windowModulePath(host::ownProgramFile());
  if (path.empty()) return noWindow(Kind::OwnFileUnknown);

  // A name with a slash is taken as it stands: no search path is consulted.
  core::LibraryLoadFailure failure;
  const auto module = host::loadLibrary(path, &failure);
  if (module == nullptr && !failure.found) {
    window::ModuleStart start = noWindow(Kind::ModuleNotInstalled, path, failure.message);
    start.why.package = KP_WINDOW_MODULE_PACKAGE;
    return start;
  }
  if (module == nullptr) return noWindow(Kind::ModuleNotLoadable, path, failure.message);
  if (services.traceMark != nullptr) services.traceMark("window module loaded");

  // Nothing else of a module from another build is touched.
  const auto* build = static_cast<const char*>(module->symbol(window::kWindowModuleBuildSymbol));
  if (build == nullptr) return noWindow(Kind::NotAWindowModule, path);
  if (std::strcmp(build, KP_WINDOW_MODULE_BUILD) != 0) {
    window::ModuleStart start = noWindow(Kind::ModuleOfAnotherBuild, path);
    start.why.foreignBuild = build;
    start.why.ownBuild = KP_WINDOW_MODULE_BUILD;
    return start;
  }
  const auto entry = reinterpret_cast<window::ModuleEntry>(module->symbol(window::kWindowModuleEntrySymbol));
  if (entry == nullptr) {
    window::ModuleStart start = noWindow(Kind::NoEntryPoint, path);
    start.why.entryPoint = window::kWindowModuleEntrySymbol;
    return start;
  }

  window::ModuleStart started;
  entry(services, started);
  if (started.toolkit == nullptr) started.why.module = path;
  return started;
}

}  // namespace program
