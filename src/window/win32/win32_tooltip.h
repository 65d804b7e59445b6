// The outcome report as a standard tooltip control (TOOLTIPS_CLASS) over the
// form's client area. The labels are STATIC controls, which let the mouse
// through to the form, so the one tool covers them as well. The control is
// made when the first text arrives: before that the window has no tooltip.
// A tooltip that cannot be made is left out; the window goes on without it.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace window::win32 {

class Win32Tooltip {
 public:
  Win32Tooltip() = default;
  ~Win32Tooltip();
  Win32Tooltip(const Win32Tooltip&) = delete;
  Win32Tooltip& operator=(const Win32Tooltip&) = delete;

  // The text in UTF-8, lines broken by '\n'.
  void setText(HWND owner, const std::string& text);
  void destroy();

 private:
  HWND tip_ = nullptr;
  std::wstring text_;
};

}  // namespace window::win32
