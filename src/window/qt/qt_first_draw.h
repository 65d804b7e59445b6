// How the Qt backend keeps the close timer's promise that no tick comes
// before the shown window has been drawn on the screen (window/window.h).
// Windows gets this from its message loop (WM_PAINT before WM_TIMER, and
// UpdateWindow paints at once); Qt paints later, when the window system asks,
// so a tick that fell due during a slow patch run could otherwise close the
// window before it was ever drawn.
#pragma once
#include <QObject>
#include <QWidget>

#include "window/qt/qt_timer.h"

namespace window::qt {

// Made when the window is shown: holds the timer's ticks until the window's
// client area has been painted, then draws the whole window on the screen and
// lets a due tick through. A window that is never exposed (minimised, on
// another desktop) gets its ticks after a while all the same. It deletes itself.
class TicksAfterFirstDraw final : public QObject {
 public:
  static constexpr int kLongestHoldMs = 1000;

  TicksAfterFirstDraw(QWidget* painted, QtTimerDriver& timer);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void drawn();

  QWidget* painted_;
  QtTimerDriver& timer_;
  bool posted_ = false;
  bool drawn_ = false;
};

}  // namespace window::qt
