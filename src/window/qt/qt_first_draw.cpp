#include "window/qt/qt_first_draw.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

namespace window::qt {

TicksAfterFirstDraw::TicksAfterFirstDraw(QWidget* painted, QtTimerDriver& timer)
    : QObject(painted), painted_(painted), timer_(timer) {
  timer_.holdTicks();
  painted->installEventFilter(this);
  QTimer::singleShot(kLongestHoldMs, this, [this] { drawn(); });
}

bool TicksAfterFirstDraw::eventFilter(QObject* /*watched*/, QEvent* event) {
  // The first paint of the client area shows that the window is exposed; the
  // rest is posted from it, so that it runs once that paint is over.
  if (event->type() == QEvent::Paint && !posted_) {
    posted_ = true;
    QMetaObject::invokeMethod(this, [this] { drawn(); }, Qt::QueuedConnection);
  }
  return false;
}

void TicksAfterFirstDraw::drawn() {
  if (drawn_) return;
  drawn_ = true;
  // The first paint may reach the screen only with a later flush: repaint()
  // paints and flushes the whole window now, and sync() returns once the
  // window system has drawn it, as UpdateWindow returns once it is drawn.
  painted_->window()->repaint();
  QGuiApplication::sync();
  timer_.releaseTicks();
  deleteLater();
}

}  // namespace window::qt
