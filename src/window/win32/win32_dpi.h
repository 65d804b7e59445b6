// The Win32 backend at every resolution: the pixels per inch of the monitor
// the window is on, and the stored layout fitted to them. The program is
// per-monitor aware (v2, the manifest in packaging/windows), so the system
// never stretches the window as a bitmap; the form fits its layout with these
// when it is built and again on WM_DPICHANGED (Win32Form::fitToResolution).
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/layout.h"

namespace window::win32 {

// The height of "0" in a font on the screen; for a GDI font this is its tmHeight.
int measureZeroHeight(const core::FontSpec& spec);

// The pixels per inch of the monitor that holds the point: its own where the
// system keeps one per monitor (GetDpiForMonitor, Windows 8.1 on), otherwise
// the screen's logical pixels per inch (LOGPIXELSY).
int monitorPixelsPerInch(POINT at);

// The stored layout fitted to a monitor of that many pixels per inch: fonts
// and controls by the measured text height, the outer size grown with them
// above the design resolution.
core::FormLayout layoutFor(const core::FormLayout& stored, int pixelsPerInch);

}  // namespace window::win32
