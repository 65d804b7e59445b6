// The seam between the Linux program and its window module (window-qt.so).
//
// The program holds everything that decides; the module only draws and
// delivers events, as a backend does. The program loads the module only when
// it is about to show a window, checks that it comes from the same build
// (kWindowModuleBuildSymbol must hold the program's own KP_WINDOW_MODULE_BUILD;
// nothing else in a module of another build is touched), then calls its one
// entry point. Both sides are built by the same compiler from the same
// sources, so C++ types may cross.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/presentation.h"
#include "window/window.h"

namespace window {

// What the program lends the module for the length of the run.
struct ModuleServices {
  char* programName = nullptr;  // argv[0], for the toolkit's own use
  // The Qt platforms to try, in order (core/presentation decided them), and
  // the displays the program found, which the module opens and names in a
  // refusal; it reads no display from the environment itself.
  std::vector<std::string> platforms;
  core::DisplayEnvironment displays;
  // Becomes readable when the message loop must end (with exit code 0, as
  // closing the window does); `takeEndRequest` consumes what made it so and
  // says whether something was there. -1 when there is none.
  int endLoopDescriptor = -1;
  bool (*takeEndRequest)(int descriptor) = nullptr;
  // The start-up timeline's marks (host/trace.h); nullptr when tracing is off.
  void (*traceMark)(const char* phase) = nullptr;
  // Called in place of Qt's abort where Qt cannot start its platform after
  // all (a display gone between the module's check and Qt's start), with
  // Qt's words; it says so and ends the process, and does not return.
  void (*qtNotStarted)(const char* qtWords) = nullptr;
};

// What the module gives back: a toolkit ready to build the main window, or,
// where no window can be opened, none and why, in the report the program
// began: each platform tried and why it was refused (no plugin, a display
// that refuses), or what the module itself failed with. The program's loader
// gives the same back where the module itself stood in the way.
struct ModuleStart {
  std::unique_ptr<Toolkit> toolkit;
  core::NoWindow why;  // where there is no toolkit
};

using ModuleEntry = void (*)(const ModuleServices& services, ModuleStart& start);

inline constexpr const char* kWindowModuleEntrySymbol = "kestrum_patch_window_module_start";
inline constexpr const char* kWindowModuleBuildSymbol = "kestrum_patch_window_module_build";

}  // namespace window
