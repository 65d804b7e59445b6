// The client library takes a name in the ANSI code page, the one its "A"
// calls speak. WC_NO_BEST_FIT_CHARS and the default-character flag together
// tell a name that the code page holds exactly from one it would only
// approximate.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>

#include "host/server_name.h"
#include "host/win32/wide_text.h"

namespace host {

namespace {

std::optional<std::string> inAnsiCodePage(const std::wstring& name) {
  if (name.empty()) return std::string();
  const int units = static_cast<int>(name.size());
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), units, nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), units, bytes.data(), length, nullptr,
                      &usedDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

}  // namespace

core::ServerName serverName(const std::string& path) {
  return core::chooseServerName(path, inAnsiCodePage(wide(path)));
}

}  // namespace host
