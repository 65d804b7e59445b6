#include "program/window_start.h"

#include <cstring>
#include <string>

#include "core/window_module_path.h"
#include "host/posix/library_file.h"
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

  const host::LibraryFile module = host::loadLibraryFile(path);
  if (module.missing)
    return noWindow("the window module is not installed (" + module.failure + "; Debian package kestrum-patch-qt)");
  if (module.handle == nullptr) return noWindow("the window module cannot be loaded: " + module.failure);
  if (services.traceMark != nullptr) services.traceMark("window module loaded");

  // Nothing else of a module from another build is touched.
  const auto* build = static_cast<const char*>(host::librarySymbol(module.handle, window::kWindowModuleBuildSymbol));
  if (build == nullptr) return noWindow(path + " is not a window module of this program");
  if (std::strcmp(build, KP_WINDOW_MODULE_BUILD) != 0)
    return noWindow(path + " is of another build (" + build + "; this program is " KP_WINDOW_MODULE_BUILD ")");
  const auto entry =
      reinterpret_cast<window::ModuleEntry>(host::librarySymbol(module.handle, window::kWindowModuleEntrySymbol));
  if (entry == nullptr) return noWindow(path + " has no entry point " + window::kWindowModuleEntrySymbol);

  window::ModuleStart start;
  entry(services, start);
  if (start.toolkit == nullptr && start.whyNoWindow.empty()) start.whyNoWindow = "the window module started no toolkit";
  return start;
}

}  // namespace program
