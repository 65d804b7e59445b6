/*
 * Measures text and monitor resolution through GDI and shcore and hands both to the core layout
 * code. measureZeroHeight is the measurer that layoutFor passes to core::adaptToResolution, and
 * monitorPixelsPerInch supplies the resolution the layout is fitted to.
 */
#include "window/win32/win32_dpi.h"

#include <cstring>

#include "window/win32/win32_support.h"

namespace window::win32 {

// The font is selected into the screen DC only for the measurement and deselected before it is
// deleted, so no DC keeps a deleted font.
int measureZeroHeight(const core::FontSpec& spec) {
  const HDC screen = GetDC(nullptr);
  const HFONT font = createFont(spec);
  const HGDIOBJ previous = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, L"0", 1, &size);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  // If the measurement fails, size keeps its zero initial value and 0 is returned.
  return size.cy;
}

int monitorPixelsPerInch(POINT at) {
  // Looked up at run time: Windows 7 and 8 have no GetDpiForMonitor, and a
  // missing import would keep the program from starting at all.
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // The static lambda runs once per process; shcore.dll is never freed, so the pointer stays
  // valid.
  static const auto getDpiForMonitor = [] {
    const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    GetDpiForMonitorFn found = nullptr;
    if (shcore != nullptr) {
      const FARPROC entry = GetProcAddress(shcore, "GetDpiForMonitor");
      // The FARPROC's bits are copied into the typed pointer of the same size.
      static_assert(sizeof found == sizeof entry);
      std::memcpy(&found, &entry, sizeof found);
    }
    return found;
  }();
  UINT x = 0;
  UINT y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  // A point on no monitor falls to the primary one; a failed call or a zero answer falls through
  // to LOGPIXELSY.
  if (getDpiForMonitor != nullptr &&
      getDpiForMonitor(MonitorFromPoint(at, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi, &x, &y) == S_OK && y > 0)
    return static_cast<int>(y);
  const HDC screen = GetDC(nullptr);
  const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return perInch;
}

core::FormLayout layoutFor(const core::FormLayout& stored, int pixelsPerInch) {
  core::FormLayout layout = core::adaptToResolution(stored, pixelsPerInch, measureZeroHeight);
  // The outer bounds are worked out from the adapted layout together with the stored one.
  layout.bounds = core::windowBoundsFor(layout, stored);
  return layout;
}

}  // namespace window::win32
