// Plain text on the Windows clipboard.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace window::win32 {

// Puts the text on the clipboard as CF_TEXT in the ANSI code page, lines
// broken by CR LF; the system offers it as Unicode text too. A clipboard
// that another program holds is left as it is.
void putOnClipboard(HWND owner, const std::string& text);

}  // namespace window::win32
