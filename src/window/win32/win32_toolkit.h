// The start-up's view of Win32: builds the main form, tells a failed build in
// a message box with a stop icon, and runs the thread's message loop.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "window/window.h"

namespace window::win32 {

class Win32Toolkit final : public window::Toolkit {
 public:
  // showCommand carries the start-up request (STARTUPINFO's wShowWindow, or
  // SW_SHOWDEFAULT), so a request to start minimised or maximised is honoured.
  Win32Toolkit(HINSTANCE instance, int showCommand) : instance_(instance), showCommand_(showCommand) {}
  std::unique_ptr<window::MainWindow> buildMainWindow(const core::FormLayout& stored) override;
  void reportBuildFailure(const std::string& message) override;
  void runMessageLoop(window::MainWindow& mainWindow) override;

 private:
  HINSTANCE instance_;
  int showCommand_;
};

}  // namespace window::win32
