// The close timer's clock on Qt: a precise QTimer. It can hold its ticks
// back until the window has been drawn (qt_first_draw.h).
#pragma once
#include <QTimer>
#include <functional>

#include "window/window.h"

namespace window::qt {

class QtTimerDriver final : public window::TimerDriver {
 public:
  QtTimerDriver();
  void start(int intervalMs) override {
    due_ = false;
    timer_.start(intervalMs);
  }
  void stop() override {
    due_ = false;
    timer_.stop();
  }
  void setTickHandler(std::function<void()> onTick) override;

  // While held, a tick that falls due waits; releaseTicks() hands it over at
  // once. A tick never comes earlier than the interval after the start.
  void holdTicks() { held_ = true; }
  void releaseTicks();

 private:
  QTimer timer_;
  std::function<void()> onTick_;
  bool held_ = false;
  bool due_ = false;
};

}  // namespace window::qt
