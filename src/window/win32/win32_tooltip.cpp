#include "window/win32/win32_tooltip.h"

#include <commctrl.h>

#include "host/win32/wide_text.h"
#include "window/win32/win32_support.h"

namespace window::win32 {

namespace {

TTTOOLINFOW toolOf(HWND owner, std::wstring& text) {
  TTTOOLINFOW tool{};
  // The size that every comctl32 from 4.70 on accepts, with or without a manifest.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(owner);
  tool.lpszText = text.data();
  return tool;
}

}  // namespace

Win32Tooltip::~Win32Tooltip() { destroy(); }

void Win32Tooltip::destroy() {
  if (tip_ != nullptr) DestroyWindow(tip_);
  tip_ = nullptr;
}

void Win32Tooltip::setText(HWND owner, const std::string& text) {
  text_ = host::wide(withCrLf(text));
  if (tip_ != nullptr) {
    TTTOOLINFOW tool = toolOf(owner, text_);
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  // TTS_NOPREFIX: a path's '&' is shown as it is.
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
  if (tip_ == nullptr) return;
  TTTOOLINFOW tool = toolOf(owner, text_);
  if (!SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    destroy();
    return;
  }
  // A maximum width makes the tooltip show several lines, broken at CR LF.
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
}

}  // namespace window::win32
