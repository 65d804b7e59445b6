#include "window/qt/qt_startup_trace.h"

#include <QApplication>
#include <QEvent>

namespace window::qt {

namespace {

class WindowEventMarks final : public QObject {
 public:
  WindowEventMarks(QObject* parent, void (*mark)(const char*)) : QObject(parent), mark_(mark) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A close reaches the native window as well as the widget; one mark is enough.
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      mark_("first paint");
    } else if (event->type() == QEvent::Close) {
      mark_("close requested");
    }
    return false;
  }

 private:
  void (*mark_)(const char*);
  bool painted_ = false;
};

}  // namespace

void traceWindowEvents(QApplication& application, void (*mark)(const char*)) {
  if (mark != nullptr) application.installEventFilter(new WindowEventMarks(&application, mark));
}

}  // namespace window::qt
