#include "window/qt/qt_timer.h"

#include <utility>

namespace window::qt {

QtTimerDriver::QtTimerDriver() {
  // A coarse timer may fire up to 5% early; the tick must never come before
  // its interval has passed.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (held_) {
      due_ = true;
      return;
    }
    if (onTick_) onTick_();
  });
}

void QtTimerDriver::setTickHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }

void QtTimerDriver::releaseTicks() {
  held_ = false;
  if (!due_) return;
  due_ = false;
  if (onTick_) onTick_();
}

}  // namespace window::qt
