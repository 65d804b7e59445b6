// host/win32: what the program needs of Windows, for the Windows build.
//
// The command line is taken from GetCommandLineW and split by the program's
// own rules (core::splitCommandLine), not by the C runtime's argv, because the
// runtime's rules (backslash escapes, "" inside quotes) differ from them.
// Reading it in UTF-16 keeps every name as the user gave it: the ANSI form
// would hand over a best-fit look-alike or '?' for a character outside the
// code page. Inside the program names are UTF-8 (core/unicode.h); every call
// that takes a name gets it back in UTF-16. Libraries are loaded by plain
// name, so Windows' own search order decides which client library is found,
// less the working directory (see loadLibrary). Where a load fails, the same
// folders are searched again, only to name the file the system found and
// could not load.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/existence.h"
#include "core/library_load_failure.h"
#include "core/unicode.h"
#include "host/win32/command_line.h"
#include "host/host.h"
#include "host/win32/system_message.h"
#include "host/win32/wide_text.h"

namespace host {

namespace {

// The module is never freed (see SharedLibrary).
class Win32Library final : public SharedLibrary {
 public:
  explicit Win32Library(HMODULE module) : module_(module) {}

  void* symbol(const char* name) const override {
    const FARPROC entry = GetProcAddress(module_, name);
    if (entry == nullptr) lastFailureCode_ = static_cast<int>(GetLastError());
    // A function address travels as void*; copying the bits keeps the
    // conversion explicit without a function-to-object pointer cast.
    void* address = nullptr;
    static_assert(sizeof address == sizeof entry);
    std::memcpy(&address, &entry, sizeof address);
    return address;
  }

  LookupFailure lastLookupFailure() const override { return {lastFailureCode_, {}}; }

 private:
  HMODULE module_;
  mutable int lastFailureCode_ = 0;
};

// The folder that holds the program, as the system names it; empty when it
// cannot say. A root keeps its backslash: "C:" alone would name the drive's
// current directory.
std::wstring programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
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

// Windows looks for a bare library name beside the program, in the system
// folders, in the working directory and on PATH. The working directory is the
// user's: the default target lies there, and a gds32.dll dropped beside a
// database would run inside the program. A DLL directory takes the working
// directory's place in that order. Naming the program's own folder, searched
// first anyway, changes nothing else. SetDllDirectory("") would do the same
// on Windows, but Wine takes an empty directory for none and keeps searching
// the working directory, so it is only the fallback. The setting holds for
// the process: the client library's own loads by name follow it as well.
bool workingDirectoryLeftOut() {
  static const bool leftOut = [] {
    const std::wstring folder = programFolder();
    if (!folder.empty() && SetDllDirectoryW(folder.c_str())) return true;
    return SetDllDirectoryW(L"") != 0;
  }();
  return leftOut;
}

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

}  // namespace

std::vector<std::string> commandLineTokens() {
  const wchar_t* text = GetCommandLineW();
  const std::u16string line = text != nullptr ? std::u16string(text, text + wcslen(text)) : std::u16string();
  std::vector<std::string> tokens;
  for (const std::u16string& token : core::splitCommandLine(line)) tokens.push_back(core::utf16ToUtf8(token));
  return tokens;
}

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

std::unique_ptr<SharedLibrary> loadLibrary(const std::string& name, core::LibraryLoadFailure* failure) {
  // Loading nothing is safer than loading whatever the working directory holds.
  if (!workingDirectoryLeftOut()) {
    if (failure != nullptr) *failure = describeLoadFailure(name, GetLastError());
    return nullptr;
  }
  const HMODULE module = LoadLibraryW(wide(name).c_str());
  if (module == nullptr) {
    const DWORD error = GetLastError();
    if (failure != nullptr) *failure = describeLoadFailure(name, error);
    return nullptr;
  }
  return std::make_unique<Win32Library>(module);
}

std::vector<std::string> clientLibraryNames() { return {"gds32.dll", "fbclient.dll"}; }

core::LibrarySearch clientLibrarySearch() {
  return {"neben dem Programm, in den Systemordnern und auf PATH", "",
          sizeof(void*) == 8 ? core::ImageMachine::X64 : core::ImageMachine::X86};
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
