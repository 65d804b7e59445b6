/*
 * Shared helpers for the Win32 backend: a title taken from the running executable's path, the last
 * system error raised as std::runtime_error, core colours and fonts turned into GDI values, and
 * '\n' line breaks widened to CR LF.
 */
#include "window/win32/win32_support.h"

#include <stdexcept>

#include "host/win32/system_message.h"
#include "host/win32/wide_text.h"

namespace window::win32 {

std::wstring applicationTitle() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  // Everything up to the last backslash, slash or colon is dropped, then everything from the last
  // dot: a path such as C:\Apps\Patch.exe leaves Patch.
  const std::size_t slash = name.find_last_of(L"\\/:");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return name;
}

void raiseLastError() { throw std::runtime_error(host::systemMessage(GetLastError())); }

COLORREF resolveColor(core::TColor color) {
  // A system colour passes only its low byte on, as the GetSysColor index.
  if (core::isSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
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
