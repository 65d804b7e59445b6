#include "host/win32/wide_text.h"

#include "core/unicode.h"

namespace host {

// wchar_t is a UTF-16 unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring wide(std::string_view utf8) {
  const std::u16string units = core::utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string utf8(std::wstring_view text) {
  const std::u16string units(text.begin(), text.end());
  return core::utf16ToUtf8(units);
}

}  // namespace host
