// host/win32: what the program needs of Windows, for the Windows build:
// the path rules, the existence test and the environment. Names are UTF-8
// inside the program (core/unicode.h); every call that takes a name gets it
// back in UTF-16. Loading libraries: library_win32.cpp.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>

#include "core/existence.h"
#include "host/host.h"
#include "host/win32/wide_text.h"

namespace host {

// UTF-8 has no lead bytes: no byte of a character beyond ASCII can be taken
// for a backslash or a colon.
core::PathRules pathRules() { return core::windowsPathRules(core::LeadByteSet{}); }

// Past MAX_PATH only where the system allows long paths (the manifest's
// longPathAware and the machine's LongPathsEnabled) or the name says "\\?\".
bool passesExistenceTest(const std::string& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(wide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);

  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;

  FILETIME local{};
  WORD dosDate = 0;
  WORD dosTime = 0;
  if (!FileTimeToLocalFileTime(&found.ftLastWriteTime, &local)) return false;
  if (!FileTimeToDosDateTime(&local, &dosDate, &dosTime)) return false;
  // Windows refuses times outside the DOS range in the call above; some
  // implementations of it (Wine's among them) wrap instead, so the year is
  // checked as well.
  SYSTEMTIME when{};
  if (!FileTimeToSystemTime(&local, &when)) return false;
  return core::fitsDosDate(when.wYear);
}

std::optional<std::string> environmentVariable(const char* name) {
  const std::wstring key = wide(name);
  const DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(key.c_str(), value.data(), size);
  value.resize(length < size ? length : 0);
  return utf8(value);
}

}  // namespace host
