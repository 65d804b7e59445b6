#include "window/qt/qt_startup_trace.h"

#include <QApplication>
#include <QEvent>

#include "host/trace.h"

namespace window::qt {

namespace {

class WindowEventMarks final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A close reaches the native window as well as the widget; one mark is enough.
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      host::traceMark("first paint");
    } else if (event->type() == QEvent::Close) {
      host::traceMark("close requested");
    }
    return false;
  }

 private:
  bool painted_ = false;
};

}  // namespace

void traceWindowEvents(QApplication& application) {
  if (host::traceOn()) application.installEventFilter(new WindowEventMarks(&application));
}

}  // namespace window::qt
