/*
 * Keeps a window's scroll bars matched to a content extent and moves the child controls to follow
 * the scroll position. fit sizes the horizontal and then the vertical bar against the current
 * client area, repeats that because one bar narrows the other's room, and then scrolls to wherever
 * the system left the positions. scroll turns a WM_HSCROLL or WM_VSCROLL request into a target,
 * lets the system clamp it and applies it. x_ and y_ hold the offset already applied to the
 * children, so scrollTo moves them only by the difference.
 */
#include "window/win32/win32_autoscroll.h"

#include <algorithm>

namespace window::win32 {

namespace {

// One line step for SB_LINEUP and SB_LINEDOWN, in the units of the content extent.
constexpr int kScrollLine = 8;

}  // namespace

// Showing one bar narrows the client area for the other, so the sizes are
// settled in a few rounds.
void Win32AutoScroll::fit(HWND window, core::Extent content) {
  // fitting_ stops the reentry that SetScrollInfo causes when a bar appearing sends WM_SIZE.
  if (window == nullptr || fitting_) return;
  fitting_ = true;
  // Example: content 310 by 290 in a 300 by 300 client area: round one shows the horizontal bar,
  // which lowers the client height below 290, so the vertical bar appears too; round two then
  // sizes the horizontal page to the narrower client width.
  for (int round = 0; round < 3; ++round) {
    RECT client{};
    GetClientRect(window, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // nMax is inclusive: a width of 300 gives positions 0 to 299; an empty extent gives 0, not -1.
    info.nMax = std::max(content.width - 1, 0);
    // A page as large as the whole range hides the bar.
    info.nPage = static_cast<UINT>(std::max(client.right - client.left, 0L));
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
    // Read again: the horizontal bar may just have appeared or gone, changing the client height.
    GetClientRect(window, &client);
    info.nMax = std::max(content.height - 1, 0);
    info.nPage = static_cast<UINT>(std::max(client.bottom - client.top, 0L));
    SetScrollInfo(window, SB_VERT, &info, TRUE);
  }
  fitting_ = false;

  // A range that shrank may have pulled the position back.
  SCROLLINFO position{};
  position.cbSize = sizeof position;
  position.fMask = SIF_POS;
  // x is saved first, because reading the vertical bar overwrites nPos.
  GetScrollInfo(window, SB_HORZ, &position);
  const int x = position.nPos;
  GetScrollInfo(window, SB_VERT, &position);
  scrollTo(window, x, position.nPos);
}

void Win32AutoScroll::scrollTo(HWND window, int x, int y) {
  // Old minus new: moving from x 0 to x 20 gives dx -20, shifting the children 20 to the left.
  const int dx = x_ - x;
  const int dy = y_ - y;
  if (dx == 0 && dy == 0) return;
  x_ = x;
  y_ = y;
  // SW_SCROLLCHILDREN moves the controls with the content; the strip that is uncovered is erased
  // and repainted.
  ScrollWindowEx(window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void Win32AutoScroll::scroll(HWND window, int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_ALL brings the page, the range and the thumb's track position.
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  int target = info.nPos;
  const int page = static_cast<int>(info.nPage);
  switch (request) {
    case SB_LINEUP: target -= kScrollLine; break;
    case SB_LINEDOWN: target += kScrollLine; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    // While the thumb is dragged, nPos is still the old position; nTrackPos holds the new one.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    case SB_TOP: target = info.nMin; break;
    case SB_BOTTOM: target = info.nMax; break;
    // Other codes, SB_ENDSCROLL among them, move nothing.
    default: return;
  }
  info.fMask = SIF_POS;
  info.nPos = target;
  SetScrollInfo(window, bar, &info, TRUE);
  // Example: SB_LINEUP at position 3 asks for -5; the system stores 0, and that stored value is
  // used.
  GetScrollInfo(window, bar, &info);  // clamped by the system
  if (bar == SB_HORZ)
    scrollTo(window, info.nPos, y_);
  else
    scrollTo(window, x_, info.nPos);
}

}  // namespace window::win32
