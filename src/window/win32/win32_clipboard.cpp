#include "window/win32/win32_clipboard.h"

#include <cstring>

#include "window/win32/win32_support.h"

namespace window::win32 {

void putOnClipboard(HWND owner, const std::string& text) {
  const std::string lines = withCrLf(text);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, lines.size() + 1);
  if (memory == nullptr) return;
  void* bytes = GlobalLock(memory);
  if (bytes == nullptr) {
    GlobalFree(memory);
    return;
  }
  std::memcpy(bytes, lines.c_str(), lines.size() + 1);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  // Once the clipboard has it, the memory belongs to the system.
  if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
  CloseClipboard();
}

}  // namespace window::win32
