// The start-up's view of Qt: builds the main window and runs the
// application's event loop.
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
