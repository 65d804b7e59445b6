#include "window/qt/qt_toolkit.h"

#include <cstdio>

#include "window/qt/qt_form.h"
#include "window/qt/qt_startup_trace.h"

namespace window::qt {

std::unique_ptr<window::MainWindow> QtToolkit::buildMainWindow(const core::FormLayout& stored) {
  auto form = std::make_unique<QtForm>(stored);
  traceMark("window built");
  return form;
}

void QtToolkit::reportBuildFailure(const std::string& message) {
  std::fprintf(stderr, "kestrum-patch: cannot build the main window: %s\n", message.c_str());
}

void QtToolkit::runMessageLoop(window::MainWindow& /*mainWindow*/) {
  // The application quits when its last window closes.
  traceMark("window shown");
  QApplication::exec();
}

}  // namespace window::qt
