// The seam between the Linux program and its window module (window-qt.so):
// the last stage of the road to a window (core/window_road.h). The module is
// the Qt backend, and it is where the road meets Qt: it opens the first of the
// platforms the program chose that Qt can open, and starts Qt there. The
// program loads it beside its own file only once a window is worth trying,
// checks that it is of this very build (nothing else of a module of another
// build is touched), and calls its entry point once. Both sides are built by
// the same compiler from the same sources, so C++ types cross; the headers
// whose types cross make the build identity (src/window/CMakeLists.txt).
#pragma once
#include <memory>
#include <vector>

#include "core/window_road.h"
#include "window/window.h"

namespace window {

// What the program lends the module for the length of the run.
struct ModuleServices {
  char* programName = nullptr;            // argv[0], for Qt's own use
  std::vector<core::Platform> platforms;  // to try, in this order
  // Becomes readable when the message loop must end (with exit code 0, as
  // closing the window does); `takeEndRequest` consumes what made it so and
  // says whether something was there. -1 when there is none.
  int endLoopDescriptor = -1;
  bool (*takeEndRequest)(int descriptor) = nullptr;
  // The start-up timeline's marks (host/trace.h); nullptr when tracing is off.
  void (*traceMark)(const char* phase) = nullptr;
  // Called in place of Qt's abort where Qt cannot start its platform after
  // all (a display gone between the module's check and Qt's start), with
  // Qt's words; it ends the process and does not return.
  void (*qtNotStarted)(const char* qtWords) = nullptr;
};

inline constexpr const char* kWindowModuleBuildSymbol = "kestrum_patch_window_module_build";
inline constexpr const char* kWindowModuleEntrySymbol = "kestrum_patch_window_module_start";

}  // namespace window

extern "C" {

// The module's build identity: the program's own KP_WINDOW_MODULE_BUILD
// where the module belongs to it.
__attribute__((visibility("default"))) extern const char kestrum_patch_window_module_build[];

// A toolkit that owns the started Qt, ready to build the main window; or
// why there is none: each platform tried and why it was refused, or what the
// module failed with.
__attribute__((visibility("default"))) core::Onward<std::unique_ptr<window::Toolkit>>
kestrum_patch_window_module_start(const window::ModuleServices& services);

}  // extern "C"
