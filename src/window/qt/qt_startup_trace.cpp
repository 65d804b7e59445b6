#include "window/qt/qt_startup_trace.h"

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace window::qt {

namespace {

using Clock = std::chrono::steady_clock;

// Both are set during static initialisation, so that the timeline starts as
// early as the program's own code can see.
const Clock::time_point programStart = Clock::now();
const bool traceOn = [] {
  const char* value = std::getenv("KESTRUM_PATCH_TRACE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}();

class WindowEventMarks final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A close reaches the native window as well as the widget; one mark is enough.
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      traceMark("first paint");
    } else if (event->type() == QEvent::Close) {
      traceMark("close requested");
    }
    return false;
  }

 private:
  bool painted_ = false;
};

}  // namespace

void traceMark(const char* phase) {
  if (!traceOn) return;
  const std::chrono::duration<double, std::milli> since = Clock::now() - programStart;
  std::fprintf(stderr, "kestrum-patch: trace %7.2f ms %s\n", since.count(), phase);
}

void traceWindowEvents(QApplication& application) {
  if (traceOn) application.installEventFilter(new WindowEventMarks(&application));
}

}  // namespace window::qt
