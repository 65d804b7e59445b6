// What the Win32 backend's files share: the system's messages, colours,
// fonts and their measuring, the screen's resolution, the application
// title, and line breaks as Windows writes them.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "core/colors.h"
#include "core/layout.h"

namespace window::win32 {

// The application title: the executable's file name without its extension.
std::wstring applicationTitle();

// Raises std::runtime_error with the system's message for the last error.
// The backend's exceptions carry UTF-8, as every exception of the program's
// own does (host/text.h), so the system's text is asked for in UTF-16.
[[noreturn]] void raiseLastError();

// A colour as Windows stores it; a system colour is looked up whenever it is drawn.
COLORREF resolveColor(core::TColor color);

HFONT createFont(const core::FontSpec& spec);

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

// Plain text with '\n' line breaks as Windows controls and the clipboard want it: CR LF.
std::string withCrLf(const std::string& text);

}  // namespace window::win32
