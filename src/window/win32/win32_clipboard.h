// Plain text on the Windows clipboard.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace window::win32 {

// Puts the text on the clipboard as Unicode text, lines broken by CR LF; the
// system offers it in the ANSI code page too. Another program may hold the
// clipboard open for a moment (a clipboard manager, a remote desktop copying
// it across, a program reading it): the copy waits for it, up to
// kClipboardWaitMs, and is dropped only where it is held longer.
void putOnClipboard(HWND owner, const std::string& text);

inline constexpr DWORD kClipboardWaitMs = 1000;

}  // namespace window::win32
