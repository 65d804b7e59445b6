// The Windows client library speaks the ANSI code page, as every "A" function
// of the system does.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/unicode.h"
#include "host/text.h"
#include "host/win32/system_message.h"

namespace host {

std::string textFromClientLibrary(std::string bytes) {
  if (core::isValidUtf8(bytes)) return bytes;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return bytes;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return utf8(wide);
}

}  // namespace host
