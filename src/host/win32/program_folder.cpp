/*
 * Asks the system for the running program's full path, doubling the buffer until the path fits,
 * and cuts it at the last separator.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "host/win32/program_folder.h"

namespace host {

std::wstring programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
    // A result as long as the buffer means the path was cut short, so only a shorter result is
    // complete.
    if (got < path.size()) {
      path.resize(got);
      break;
    }
    if (path.size() >= 32768) return {};  // longer than any Windows path
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  const std::wstring folder = path.substr(0, slash);
  return folder.empty() || folder.back() == L':' ? path.substr(0, slash + 1) : folder;
}

}  // namespace host
