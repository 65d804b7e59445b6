#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "host/win32/library_load_failure_win32.h"

#include <string>
#include <vector>

#include "host/win32/program_folder.h"
#include "host/win32/system_message.h"
#include "host/win32/wide_text.h"

namespace host {

namespace {

std::wstring systemFolder(UINT(WINAPI* ask)(LPWSTR, UINT)) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ask(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The folders that Windows searches for a bare library name, in its order,
// less the working directory: the program's folder, the system folder, the
// 16-bit system folder, the Windows folder, then PATH.
std::vector<std::wstring> librarySearchFolders() {
  std::vector<std::wstring> folders;
  const auto add = [&folders](std::wstring folder) {
    if (!folder.empty()) folders.push_back(std::move(folder));
  };
  add(programFolder());
  add(systemFolder(GetSystemDirectoryW));
  const std::wstring windows = systemFolder(GetWindowsDirectoryW);
  if (!windows.empty()) add(windows + L"\\System");
  add(windows);
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(size > 0 ? GetEnvironmentVariableW(L"PATH", path.data(), size) : 0);
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
    add(folder);
    start = end + 1;
  }
  return folders;
}

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The file that the system's search reaches first for the name, in full; ""
// where there is none. A name with a path is that file.
std::wstring firstFileFor(const std::string& name) {
  const std::wstring asked = wide(name);
  if (asked.find_first_of(L"\\/:") != std::wstring::npos) {
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(asked.c_str(), MAX_PATH, full, nullptr);
    const std::wstring file = length > 0 && length < MAX_PATH ? std::wstring(full, length) : asked;
    return isFile(file) ? file : std::wstring();
  }
  for (const std::wstring& folder : librarySearchFolders()) {
    const bool separated = folder.back() == L'\\' || folder.back() == L'/';
    const std::wstring file = folder + (separated ? L"" : L"\\") + asked;
    if (isFile(file)) return file;
  }
  return {};
}

// The file's first bytes, enough for its PE header's Machine field.
std::string fileHead(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string head(4096, '\0');
  DWORD read = 0;
  if (!ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr)) read = 0;
  CloseHandle(file);
  head.resize(read);
  return head;
}

// What the system said of a failed load, and the file it found for the name.
// A message with an insert, "%1 ist keine zulässige Win32-Anwendung.", gets
// the file.
}  // namespace

core::LibraryLoadFailure describeLoadFailure(const std::string& name, DWORD error) {
  core::LibraryLoadFailure failure;
  failure.name = name;
  failure.message = systemMessage(error);
  const std::wstring file = firstFileFor(name);
  if (file.empty()) return failure;
  failure.found = true;
  failure.file = utf8(file);
  for (std::size_t at = failure.message.find("%1"); at != std::string::npos;
       at = failure.message.find("%1", at + failure.file.size()))
    failure.message.replace(at, 2, failure.file);
  failure.machine = core::peImageMachine(fileHead(file));
  return failure;
}

}  // namespace host
