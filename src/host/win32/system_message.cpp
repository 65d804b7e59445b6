/*
 * Turns a Windows error code into the system's own text in UTF-8 without trailing line breaks, and
 * falls back to core::systemErrorText when the system has none.
 */
#include "host/win32/system_message.h"

#include "core/error_lines.h"

namespace host {

std::string systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? utf8(std::wstring_view(text, length)) : std::string();
  // FormatMessageW allocated this buffer, and LocalFree releases it.
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  if (message.empty()) message = core::systemErrorText(code);
  return message;
}

}  // namespace host
