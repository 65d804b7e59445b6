#include "window/qt/qt_toolkit.h"

#include "window/qt/qt_form.h"

namespace window::qt {

std::unique_ptr<window::MainWindow> QtToolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<QtForm>(stored);
}

// The program has said why on standard error; a window that could not be
// built is no place for a box either.
void QtToolkit::reportBuildFailure(const std::string& /*message*/) {}

void QtToolkit::runMessageLoop(window::MainWindow& /*mainWindow*/) {
  // The application quits when its last window closes.
  QApplication::exec();
}

}  // namespace window::qt
