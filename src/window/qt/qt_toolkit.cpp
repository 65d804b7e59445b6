#include "window/qt/qt_toolkit.h"

#include <cstdio>

#include "window/qt/qt_form.h"

namespace window::qt {

std::unique_ptr<window::MainWindow> QtToolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<QtForm>(stored);
}

void QtToolkit::reportBuildFailure(const std::string& message) {
  std::fprintf(stderr, "kestrum-patch: cannot build the main window: %s\n", message.c_str());
}

void QtToolkit::runMessageLoop(window::MainWindow& /*mainWindow*/) {
  // The application quits when its last window closes.
  QApplication::exec();
}

}  // namespace window::qt
