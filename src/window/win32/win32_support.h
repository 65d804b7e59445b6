// What the Win32 backend's files share: the system's messages, colours,
// fonts, the application title, and line breaks as Windows writes them.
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

// Plain text with '\n' line breaks as Windows controls and the clipboard want it: CR LF.
std::string withCrLf(const std::string& text);

}  // namespace window::win32
