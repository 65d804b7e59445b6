// The form's window procedure: what each message to the form's own window
// does (painting its colour, the button's click, the timer's tick, the focus,
// scrolling, a new resolution, closing).
#include "window/win32/win32_form.h"

#include "window/win32/win32_support.h"

namespace window::win32 {

LRESULT CALLBACK Win32Form::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Win32Form*>(create->lpCreateParams);
    self->window_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->handleMessage(message, wParam, lParam);
}

LRESULT Win32Form::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, backgroundBrush());
      return 1;
    }
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      const auto control = reinterpret_cast<HWND>(lParam);
      const Win32Label* label = nullptr;
      if (label1_ && control == label1_->handle()) label = label1_.get();
      if (label2_ && control == label2_->handle()) label = label2_.get();
      if (label != nullptr) SetTextColor(dc, label->textColor());
      SetBkColor(dc, resolveColor(color_));
      SetBkMode(dc, OPAQUE);
      return reinterpret_cast<LRESULT>(backgroundBrush());
    }
    case WM_SYSCOLORCHANGE:
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_COMMAND:
      if ((wParam & 0xFFFF) == kButtonId && ((wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        // The handlers arrive guarded by the form: a failure ends in the
        // standard error box there and never unwinds through this procedure.
        if (onClick_) onClick_();
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == Win32Timer::kId && timer_) {
        timer_->tick();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The button is the only control that takes the focus, and it takes it
      // whenever the window becomes active (unless it comes back minimised).
      if ((wParam & 0xFFFF) != WA_INACTIVE && ((wParam >> 16) & 0xFFFF) == 0 && button_ != nullptr) {
        SetFocus(button_);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (button_ != nullptr) SetFocus(button_);
      return 0;
    case WM_SIZE:
      fitScrollBars();
      break;
    case WM_DPICHANGED:
      fitToResolution(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_HSCROLL:
      autoScroll_.scroll(window_, SB_HORZ, static_cast<WORD>(wParam & 0xFFFF));
      return 0;
    case WM_VSCROLL:
      autoScroll_.scroll(window_, SB_VERT, static_cast<WORD>(wParam & 0xFFFF));
      return 0;
    case WM_CLOSE:
      close();
      return 0;
    case WM_DESTROY:
      // Destroyed by anything other than the program's own end: stop the loop too.
      if (!destroying_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace window::win32
