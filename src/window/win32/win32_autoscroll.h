// AutoScroll on a plain Win32 window: the content reaches to the right and
// bottom edges of the farthest control; a scroll bar appears for a direction
// in which the content is larger than the client area, and scrolling moves
// the child controls with it. The window is passed in with every call, so the
// object can exist before the window does.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/scroll_extent.h"

namespace window::win32 {

class Win32AutoScroll {
 public:
  // Sets the scroll bars for content of this extent and keeps the position
  // within the new range. Calls made while it is already at work (the system
  // sends WM_SIZE when a scroll bar appears) return at once.
  void fit(HWND window, core::Extent content);

  // WM_HSCROLL (SB_HORZ) or WM_VSCROLL (SB_VERT) with its request code.
  void scroll(HWND window, int bar, WORD request);

  // How far the content is scrolled; a control made now is placed this much
  // up and left of its unscrolled position.
  POINT offset() const { return {x_, y_}; }

 private:
  void scrollTo(HWND window, int x, int y);

  int x_ = 0;
  int y_ = 0;
  bool fitting_ = false;
};

}  // namespace window::win32
