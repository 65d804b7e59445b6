/*
 * Runs the close timer through SetTimer on the form's window under the one id kId; the form hands
 * each WM_TIMER to tick, which calls the handler.
 */
#include "window/win32/win32_timer.h"

#include <stdexcept>

#include "core/error_lines.h"

namespace window::win32 {

void Win32Timer::start(int intervalMs) {
  if (SetTimer(window_, kId, static_cast<UINT>(intervalMs), nullptr) == 0)
    throw std::runtime_error(core::noTimerText());
}

void Win32Timer::stop() { KillTimer(window_, kId); }

void Win32Timer::tick() const {
  if (onTick_) onTick_();
}

}  // namespace window::win32
