#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "core/absolute_path.h"
#include "host/absolute_path.h"
#include "host/win32/wide_text.h"

namespace host {

std::string absolutePath(const std::string& path) {
  // GetFullPathNameW also drops repeated separators, "." and ".." and
  // trailing dots; a path that is absolute already is left exactly as given.
  if (path.empty() || core::isAbsoluteWindowsPath(path)) return path;
  const std::wstring given = wide(path);
  std::wstring full(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return utf8(full);
    }
    full.resize(length);  // the size needed, terminator included
  }
  return path;
}

}  // namespace host
