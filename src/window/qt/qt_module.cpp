// The window module's one entry point (window/window_module.h): the road's
// last stage. Everything else the module holds is the Qt backend.
#include <QApplication>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "window/qt/qt_application.h"
#include "window/qt/qt_display_preflight.h"
#include "window/qt/qt_startup_trace.h"
#include "window/qt/qt_toolkit.h"
#include "window/window_module.h"
#include "window_module_build.h"

namespace window::qt {

namespace {

// The toolkit as the program receives it: Qt's application object lives as
// long as the toolkit, and goes after the main window (the program releases
// the window before the toolkit).
class ModuleToolkit final : public window::Toolkit {
 public:
  ModuleToolkit(const window::ModuleServices& services, const std::string& platform)
      : application_(startApplication(services.programName, platform, services.qtNotStarted)) {
    traceWindowEvents(*application_, services.traceMark);
    if (services.takeEndRequest != nullptr)
      endLoopWhenReadable(*application_, services.endLoopDescriptor, services.takeEndRequest);
  }
  std::unique_ptr<window::MainWindow> buildMainWindow(const core::FormLayout& stored) override {
    return toolkit_.buildMainWindow(stored);
  }
  void reportBuildFailure(const std::string& message) override { toolkit_.reportBuildFailure(message); }
  void runMessageLoop(window::MainWindow& mainWindow) override { toolkit_.runMessageLoop(mainWindow); }

 private:
  std::unique_ptr<QApplication> application_;
  QtToolkit toolkit_;
};

}  // namespace

}  // namespace window::qt

const char kestrum_patch_window_module_build[] = KP_WINDOW_MODULE_BUILD;

// Tries the platforms in the program's order until Qt can open one, starts Qt
// there, and hands the program a toolkit that owns it.
core::Onward<std::unique_ptr<window::Toolkit>> kestrum_patch_window_module_start(
    const window::ModuleServices& services) {
  try {
    core::NoWindow refused;
    for (const core::Platform& platform : services.platforms) {
      if (auto obstacle = window::qt::platformObstacle(platform)) {
        refused.push_back(std::move(*obstacle));
        continue;
      }
      if (services.traceMark != nullptr) services.traceMark("platform checked");
      auto toolkit = std::make_unique<window::qt::ModuleToolkit>(services, platform.name);
      // A platform with no screen (linuxfb without a framebuffer) starts,
      // then aborts as the first window is made. Qt has started: no other
      // platform can be tried.
      if (QGuiApplication::primaryScreen() != nullptr) return toolkit;
      refused.push_back({core::Obstacle::Kind::NoScreen, platform.key, {}, {}});
      break;
    }
    return refused;
  } catch (const std::exception& error) {
    return core::NoWindow{{core::Obstacle::Kind::ModuleFailed, {}, error.what(), {}}};
  }
}
