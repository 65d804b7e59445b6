#include "window/win32/win32_clipboard.h"

#include <cstring>

#include "host/win32/wide_text.h"
#include "window/win32/win32_support.h"

namespace window::win32 {

namespace {

bool openClipboardWithin(HWND owner, DWORD waitMs) {
  const ULONGLONG until = GetTickCount64() + waitMs;
  while (!OpenClipboard(owner)) {
    if (GetTickCount64() >= until) return false;
    Sleep(10);
  }
  return true;
}

}  // namespace

void putOnClipboard(HWND owner, const std::string& text) {
  const std::wstring lines = host::wide(withCrLf(text));
  const std::size_t size = (lines.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return;
  void* bytes = GlobalLock(memory);
  if (bytes == nullptr) {
    GlobalFree(memory);
    return;
  }
  std::memcpy(bytes, lines.c_str(), size);
  GlobalUnlock(memory);
  if (!openClipboardWithin(owner, kClipboardWaitMs)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  // Once the clipboard has it, the memory belongs to the system. The system
  // offers it in the ANSI code page as well, to whoever asks for CF_TEXT.
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  CloseClipboard();
}

}  // namespace window::win32
