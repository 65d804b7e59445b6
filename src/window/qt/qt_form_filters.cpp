/*
 * Event filters for the main window: one hands Enter or Return on the button to a callback and
 * swallows the key, the other shrinks the window once so that frame and client area keep the
 * layout's outer size.
 */
#include "window/qt/qt_form_filters.h"

#include <QEvent>
#include <QKeyEvent>
#include <utility>

namespace window::qt {

EnterOnButton::EnterOnButton(QObject* parent, std::function<void()> onEnter)
    : QObject(parent), onEnter_(std::move(onEnter)) {}

bool EnterOnButton::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      onEnter_();
      return true;
    }
  }
  return false;
}

OuterSizeKeeper::OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {}

bool OuterSizeKeeper::eventFilter(QObject* /*watched*/, QEvent* event) {
  const auto type = event->type();
  if (!done_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
                 type == QEvent::WindowActivate)) {
    // The frame is the outer size less the client size, and is null until the window manager
    // reports it; an outer 400x300 with a 10x30 frame gives 390x270.
    const QSize frame = window_->frameGeometry().size() - window_->size();
    if (!frame.isNull()) {
      done_ = true;
      window_->resize(outer_ - frame);
    }
  }
  return false;
}

}  // namespace window::qt
