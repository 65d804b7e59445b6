// Texts read back from another process: a window's text, asked of its
// thread or read from what the system holds, and the clipboard.
#include <string>

#include "launcher.h"
#include "launcher_internal.h"

namespace launcher {

using detail::kPollMs;

std::string windowText(HWND window) {
  // WM_GETTEXT crosses the process boundary; the system copies the text back.
  const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::wstring windowTextW(HWND window, DWORD timeoutMs) {
  // One message only: the program may close its window right after answering.
  std::wstring text(32768, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_NORMAL, timeoutMs, &got))
    return L"<no answer>";
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::wstring waitForStoredText(HWND window, const std::wstring& wanted, DWORD timeoutMs) {
  const auto stored = [window] {
    wchar_t text[4096] = {};
    const int length = GetWindowTextW(window, text, 4096);
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
  };
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  std::wstring seen = stored();
  while (seen != wanted && GetTickCount64() < until) {
    Sleep(kPollMs);
    seen = stored();
  }
  return seen;
}

namespace {

std::string readClipboard() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

std::string clipboardText(const std::string& before, DWORD timeoutMs) {
  // The clipboard is opened only when its sequence number says it changed:
  // opening it to look would keep the program's copy out while it is open.
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  DWORD seen = GetClipboardSequenceNumber();
  std::string text = readClipboard();
  while (text == before && GetTickCount64() < until) {
    Sleep(kPollMs);
    const DWORD now = GetClipboardSequenceNumber();
    if (now == seen) continue;
    seen = now;
    text = readClipboard();
  }
  return text;
}

void clearClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

ClipboardHold::ClipboardHold() : held_(OpenClipboard(nullptr) != 0) {}

ClipboardHold::~ClipboardHold() {
  if (held_) CloseClipboard();
}

}  // namespace launcher
