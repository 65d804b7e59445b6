// The start-up's view of Qt: builds the main window, tells on standard error
// why it could not be built, and runs the application's event loop.
#pragma once
#include <QApplication>

#include "window/window.h"

namespace window::qt {

class QtToolkit final : public window::Toolkit {
 public:
  explicit QtToolkit(QApplication& application) : application_(application) {}
  std::unique_ptr<window::MainWindow> buildMainWindow(const core::FormLayout& stored) override;
  void reportBuildFailure(const std::string& message) override;
  void runMessageLoop(window::MainWindow& mainWindow) override;

 private:
  QApplication& application_;
};

}  // namespace window::qt
