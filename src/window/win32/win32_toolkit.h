// The start-up's view of Win32: builds the main form, tells a failed build in
// a message box with a stop icon, and runs the thread's message loop. The
// backend of the Windows window.
//
// Implemented:
//  - the window placed, captioned and coloured as the form says, the labels
//    taking the window's colour; the icon MAINICON;
//  - labels sized to their text on one line, '&' drawn as an underline mark;
//  - the push button with the focus: a click, Space and Enter on it;
//  - the close timer (SetTimer), whose first tick waits for the first paint;
//  - a posted WM_CLOSE and a close now; the error box (MessageBox, stop icon);
//  - the report as the tooltip of the client area and both labels; the copy
//    keys (Ctrl+C, Ctrl+Insert) put it on the clipboard;
//  - AutoScroll's scroll bars; per-monitor DPI (v2), laid out again on
//    WM_DPICHANGED.
// Not implemented: the report as the window's accessible description (a
// screen reader reads the standard controls' own texts and the tooltip);
// menus; resizing the controls with the window.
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
