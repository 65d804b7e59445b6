// The close timer's clock on Win32: SetTimer on the form's own window, one
// timer id; the tick arrives as WM_TIMER, which the form passes on.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <utility>

#include "window/window.h"

namespace window::win32 {

class Win32Timer final : public window::TimerDriver {
 public:
  static constexpr UINT_PTR kId = 1;

  explicit Win32Timer(HWND window) : window_(window) {}
  void start(int intervalMs) override;  // throws when the system has no timer left
  void stop() override;
  void setTickHandler(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

  void tick() const;

 private:
  HWND window_;  // the form's own window, which receives WM_TIMER
  std::function<void()> onTick_;
};

}  // namespace window::win32
