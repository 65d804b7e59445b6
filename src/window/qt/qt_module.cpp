// The window module's one entry point (window/window_module.h): tries the
// platforms the program names until Qt can open one, then starts Qt there and
// hands the program a toolkit that owns it. Everything else the module holds is the Qt backend.
#include <QApplication>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/presentation.h"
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

extern "C" {

__attribute__((visibility("default"))) extern const char kestrum_patch_window_module_build[];
const char kestrum_patch_window_module_build[] = KP_WINDOW_MODULE_BUILD;

__attribute__((visibility("default"))) void kestrum_patch_window_module_start(const window::ModuleServices& services,
                                                                              window::ModuleStart& start) {
  using Kind = core::NoWindow::Kind;
  try {
    start.why.kind = Kind::PlatformsRefused;
    const std::string platform = window::qt::openPlatform(services.platforms, services.displays, start.why.refusals);
    if (services.traceMark != nullptr) services.traceMark("platform checked");
    if (!platform.empty()) {
      auto toolkit = std::make_unique<window::qt::ModuleToolkit>(services, platform);
      // A platform with no screen (linuxfb without a framebuffer) starts,
      // then aborts as the first window is made.
      if (QGuiApplication::primaryScreen() != nullptr) {
        start.toolkit = std::move(toolkit);
      } else {
        core::PlatformRefusal refusal;
        refusal.kind = core::PlatformRefusal::Kind::NoScreen;
        refusal.platform = core::platformKey(platform);
        start.why.refusals.push_back(std::move(refusal));
      }
    }
  } catch (const std::exception& error) {
    start.toolkit.reset();
    start.why.kind = Kind::ModuleFailed;
    start.why.systemWords = error.what();
  }
}

}  // extern "C"
