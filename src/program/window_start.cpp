#include "program/window_start.h"

#include <cstring>
#include <string>

#include "core/window_module_path.h"
#include "host/host.h"
#include "host/linux/program_file.h"
#include "window_module_build.h"

namespace program {

namespace {

window::ModuleStart noWindow(std::string why) {
  window::ModuleStart start;
  start.whyNoWindow = std::move(why);
  return start;
}

}  // namespace

window::ModuleStart startWindow(const window::ModuleServices& services) {
  const std::string path = core::windowModulePath(host::ownProgramFile());
  if (path.empty()) return noWindow("the program cannot find its own file (/proc/self/exe)");

  // A name with a slash is taken as it stands: no search path is consulted.
  core::LibraryLoadFailure failure;
  const auto module = host::loadLibrary(path, &failure);
  if (module == nullptr && !failure.found)
    return noWindow("the window module is not installed (" + failure.message + "; Debian package kestrum-patch-qt)");
  if (module == nullptr) return noWindow("the window module cannot be loaded: " + failure.message);
  if (services.traceMark != nullptr) services.traceMark("window module loaded");

  // Nothing else of a module from another build is touched.
  const auto* build = static_cast<const char*>(module->symbol(window::kWindowModuleBuildSymbol));
  if (build == nullptr) return noWindow(path + " is not a window module of this program");
  if (std::strcmp(build, KP_WINDOW_MODULE_BUILD) != 0)
    return noWindow(path + " is of another build (" + build + "; this program is " KP_WINDOW_MODULE_BUILD ")");
  const auto entry = reinterpret_cast<window::ModuleEntry>(module->symbol(window::kWindowModuleEntrySymbol));
  if (entry == nullptr) return noWindow(path + " has no entry point " + window::kWindowModuleEntrySymbol);

  window::ModuleStart start;
  entry(services, start);
  if (start.toolkit == nullptr && start.whyNoWindow.empty()) start.whyNoWindow = "the window module started no toolkit";
  return start;
}

}  // namespace program
