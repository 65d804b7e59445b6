#include "window/win32/win32_support.h"

#include <cstring>
#include <stdexcept>

#include "host/win32/system_message.h"
#include "host/win32/wide_text.h"

namespace window::win32 {

std::wstring applicationTitle() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  const std::size_t slash = name.find_last_of(L"\\/:");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return name;
}

void raiseLastError() { throw std::runtime_error(host::systemMessage(GetLastError())); }

COLORREF resolveColor(core::TColor color) {
  if (core::isSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

int measureZeroHeight(const core::FontSpec& spec) {
  const HDC screen = GetDC(nullptr);
  const HFONT font = createFont(spec);
  const HGDIOBJ previous = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, L"0", 1, &size);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return size.cy;
}

int monitorPixelsPerInch(POINT at) {
  // Looked up at run time: Windows 7 and 8 have no GetDpiForMonitor, and a
  // missing import would keep the program from starting at all.
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = [] {
    const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    GetDpiForMonitorFn found = nullptr;
    if (shcore != nullptr) {
      const FARPROC entry = GetProcAddress(shcore, "GetDpiForMonitor");
      static_assert(sizeof found == sizeof entry);
      std::memcpy(&found, &entry, sizeof found);
    }
    return found;
  }();
  UINT x = 0;
  UINT y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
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
  layout.bounds = core::windowBoundsFor(layout, stored);
  return layout;
}

HFONT createFont(const core::FontSpec& spec) {
  const std::wstring face = host::wide(spec.name);
  return CreateFontW(spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH, face.c_str());
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace window::win32
