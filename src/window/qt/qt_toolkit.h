// The start-up's view of Qt: builds the main window and runs the
// application's event loop. The backend of the Linux window (the module
// window-qt.so).
//
// Implemented:
//  - the window placed, captioned and coloured as the form says, the labels
//    taking the window's colour; the outer size with the frame where the
//    window manager reports it; the icon in the title bar;
//  - labels sized to their text on one line, '&' drawn as an underline mark;
//  - the push button with the focus: a click, Space and Enter on it;
//  - the close timer, whose first tick waits for the first paint;
//  - a posted close and a close now; the error box (QMessageBox::critical);
//  - the report as the tooltip of the client area and both labels and as the
//    window's accessible description; the copy keys (Ctrl+C, Ctrl+Insert)
//    put it on the clipboard;
//  - a scroll bar where the controls reach beyond the client area; the
//    desktop's scale through Qt's high-DPI scaling.
// Not implemented: nothing the handlers ask for.
#pragma once
#include <QApplication>

#include "window/window.h"

namespace window::qt {

class QtToolkit final : public window::Toolkit {
 public:
  std::unique_ptr<window::MainWindow> buildMainWindow(const core::FormLayout& stored) override;
  void reportBuildFailure(const std::string& message) override;
  void runMessageLoop(window::MainWindow& mainWindow) override;

};

}  // namespace window::qt
