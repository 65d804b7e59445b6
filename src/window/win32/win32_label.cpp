#include "window/win32/win32_label.h"

#include "host/win32/wide_text.h"
#include "window/win32/win32_form.h"
#include "window/win32/win32_support.h"

namespace window::win32 {

Win32Label::Win32Label(Win32Form& form, const core::ControlSpec& spec, int id)
    : form_(form), fontSpec_(spec.font), bounds_(spec.bounds), caption_(spec.caption) {
  font_ = form_.createControlFont(spec.font);
  const POINT offset = form_.scrollOffset();
  // No SS_NOPREFIX: '&' underlines the next character and "&&" shows one '&'.
  // SS_LEFTNOWORDWRAP: a label never wraps; it grows to the right instead.
  control_ = CreateWindowExW(0, L"STATIC", host::wide(caption_).c_str(),
                             WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP,
                             bounds_.left - offset.x, bounds_.top - offset.y, bounds_.width,
                             bounds_.height, form_.handle(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form_.handle(), GWLP_HINSTANCE)),
                             nullptr);
  if (control_ == nullptr) raiseLastError();
  SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  fitToText();
}

void Win32Label::applySpec(const core::ControlSpec& spec) {
  fontSpec_ = spec.font;
  bounds_ = spec.bounds;
  font_ = form_.createControlFont(spec.font);
  SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  const POINT offset = form_.scrollOffset();
  SetWindowPos(control_, nullptr, bounds_.left - offset.x, bounds_.top - offset.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  fitToText();
}

std::string Win32Label::caption() const { return caption_; }

void Win32Label::setCaption(const std::string& text) {
  caption_ = text;
  SetWindowTextW(control_, host::wide(caption_).c_str());
  fitToText();
}

COLORREF Win32Label::textColor() const { return resolveColor(fontSpec_.color); }

// Width and height of the caption on one line in the label's own font. An empty
// caption, or a lone mark, is measured as a blank so the label keeps a line's height.
void Win32Label::fitToText() {
  std::wstring measured = host::wide(caption_);
  if (measured.empty() || measured == L"&") measured += L' ';
  const HDC dc = GetDC(control_);
  const HGDIOBJ previous = SelectObject(dc, font_);
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &rect,
            DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
  SelectObject(dc, previous);
  ReleaseDC(control_, dc);
  bounds_.width = rect.right - rect.left;
  bounds_.height = rect.bottom - rect.top;
  SetWindowPos(control_, nullptr, 0, 0, bounds_.width, bounds_.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(control_, nullptr, TRUE);
  form_.controlResized();
}

}  // namespace window::win32
