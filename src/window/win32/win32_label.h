// A label of the Win32 form: a standard STATIC control that takes the width
// and height of its caption on one line, draws '&' as an underline mark and
// shows the form's colour behind it (the form answers WM_CTLCOLORSTATIC).
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "core/layout.h"
#include "window/window.h"

namespace window::win32 {

class Win32Form;

class Win32Label final : public window::Label {
 public:
  Win32Label(Win32Form& form, const core::ControlSpec& spec, int id);
  // A new place and font, as a change of resolution brings; the size follows
  // the caption again.
  void applySpec(const core::ControlSpec& spec);
  std::string caption() const override;
  void setCaption(const std::string& text) override;

  HWND handle() const { return control_; }
  COLORREF textColor() const;
  const core::Rect& bounds() const { return bounds_; }

 private:
  void fitToText();

  Win32Form& form_;
  core::FontSpec fontSpec_;
  HFONT font_ = nullptr;  // owned by the form, which outlives every label
  HWND control_ = nullptr;
  core::Rect bounds_;  // in client coordinates of the unscrolled content
  std::string caption_;  // UTF-8, as the form set it
};

}  // namespace window::win32
