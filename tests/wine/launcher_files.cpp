// The launcher's files, paths and settings: the program under test, a
// directory of a test's own, files in the code page and in UTF-16, and the
// environment and the registry values a test sets for the programs it starts.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "launcher.h"
#include "launcher_internal.h"

namespace launcher {

using detail::fail;

namespace detail {

// The error code is read while the message is built, so a caller must call this straight after the
// failing call, before any other call can change it; the message reads, for instance, "CopyFileA a
// -> b (error 5)".
void fail(const std::string& what) {
  throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace detail

namespace {

// Depth first, a directory's entries go before the directory itself, since only an empty directory
// can be removed; any failure along the way is ignored, and what could not go stays behind.
void removeTree(const std::string& dir) {
  WIN32_FIND_DATAA entry{};
  const HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // The search lists these two entries too, and following them would recurse into the same
      // directory or its parent.
      if (name == "." || name == "..") continue;
      const std::string full = dir + "\\" + name;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        removeTree(full);
      } else {
        // The read-only attribute is cleared first, because DeleteFileA refuses a read-only file.
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(dir.c_str());
}

}  // namespace

std::string windowsPath(const std::string& path) {
  // Only a path that starts with '/' is converted, so "/tmp/a/b.exe" becomes "Z:\tmp\a\b.exe". An
  // empty, relative or already Windows path comes back unchanged.
  if (path.empty() || path[0] != '/') return path;
  std::string result = "Z:" + path;
  for (char& c : result)
    if (c == '/') c = '\\';
  return result;
}

std::string programUnderTest(const std::string& built) {
  const char* chosen = std::getenv("KP_WINE_PROGRAM");
  // A variable that is set but empty counts as unset.
  return windowsPath(chosen != nullptr && *chosen != '\0' ? chosen : built);
}

std::string companionUnderTest(const std::string& built) {
  const char* chosen = std::getenv("KP_WINE_PROGRAM");
  if (chosen == nullptr || *chosen == '\0') return windowsPath(built);
  std::string program = windowsPath(chosen);
  const std::size_t dot = program.rfind('.');
  // The last dot's extension is replaced, so "Z:\x\kp.exe" gives "Z:\x\kp.com", and a name without
  // a dot gets ".com" appended.
  return (dot == std::string::npos ? program : program.substr(0, dot)) + ".com";
}

// ------------------------------------------------------------------ files

TempDir::TempDir() {
  char base[MAX_PATH] = {};
  if (GetTempPathA(MAX_PATH, base) == 0) fail("GetTempPathA");
  // The counter is shared by every TempDir of the process, and the name joins it with the process
  // id, so parallel launchers do not collide. A name that already exists makes CreateDirectoryA
  // fail, and the next number is tried, up to 1000 of them.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = std::string(base) + "kp-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(++counter);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  // Reached only when all 1000 names were taken or refused; the error reported is that of the last
  // attempt.
  fail("CreateDirectoryA");
}

TempDir::~TempDir() { removeTree(path_); }

void copyFileOrThrow(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) fail("CopyFileA " + from + " -> " + to);
}

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures and the second fills. The explicit length means no terminator is
  // counted or written.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

void writeFile(const std::wstring& path, const std::string& content) {
  // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out while it is
  // written.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("CreateFileW");
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  if (!wrote || written != content.size()) fail("WriteFile");
}

void createDirectory(const std::wstring& path) {
  if (!CreateDirectoryW(path.c_str(), nullptr)) fail("CreateDirectoryW");
}

void writeFile(const std::string& path, const std::string& content) {
  // Binary mode writes the bytes as given, with no newline translation.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) fail("cannot create " + path);
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

std::string readFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  std::string content;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, got);
  std::fclose(f);
  return content;
}

void setLastWriteTime(const std::string& path, WORD year, WORD month, WORD day) {
  SYSTEMTIME when{};
  when.wYear = year;
  when.wMonth = month;
  when.wDay = day;
  // The date is taken as local time and shifted to UTC. Noon keeps the result on the same calendar
  // day for any zone offset under twelve hours.
  when.wHour = 12;
  FILETIME local{};
  FILETIME utc{};
  if (!SystemTimeToFileTime(&when, &local) || !LocalFileTimeToFileTime(&local, &utc))
    fail("file time");
  const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("CreateFileA " + path);
  // Only the last write time changes; the creation and access times are passed as null and stay as
  // they were.
  const BOOL done = SetFileTime(file, nullptr, nullptr, &utc);
  CloseHandle(file);
  if (!done) fail("SetFileTime " + path);
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
  // With no buffer, the call gives the size including the terminator, and the second call gives
  // the length without it. For "abc", needed is 4 and got is 3, and the resize drops the spare
  // character.
  const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (needed > 0) {
    std::string old(needed, '\0');
    const DWORD got = GetEnvironmentVariableA(name.c_str(), old.data(), needed);
    old.resize(got);
    previous_ = old;
  }
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

ScopedEnv::~ScopedEnv() {
  // A null value deletes the variable, which is the state it was found in when it did not exist.
  SetEnvironmentVariableA(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

ScopedLogPixels::ScopedLogPixels(DWORD perInch) {
  // On failure key_ stays null, set() is false and the destructor does nothing.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      nullptr, &key_, nullptr) != ERROR_SUCCESS)
    return;
  DWORD size = sizeof previous_;
  DWORD type = 0;
  // Only a REG_DWORD counts as an old setting; a value of any other type is deleted on restore
  // rather than put back.
  hadValue_ = RegQueryValueExA(key_, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&previous_), &size) ==
                  ERROR_SUCCESS &&
              type == REG_DWORD;
  set_ = RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&perInch), sizeof perInch) ==
         ERROR_SUCCESS;
}

ScopedLogPixels::~ScopedLogPixels() {
  if (key_ == nullptr) return;
  if (hadValue_)
    RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
  else
    RegDeleteValueA(key_, "LogPixels");
  RegCloseKey(key_);
}

namespace {

// Innermost first: the constructor creates the whole chain through the first entry, and the
// destructor deletes in this order.
constexpr const char* kFirebirdKeys[] = {"SOFTWARE\\Firebird Project\\Firebird Server\\Instances",
                                         "SOFTWARE\\Firebird Project\\Firebird Server",
                                         "SOFTWARE\\Firebird Project"};

constexpr bool kLauncherIs64Bit = sizeof(void*) == 8;

}  // namespace

bool hasTwoRegistryViews() {
  BOOL underWow64 = FALSE;
  // A 64-bit launcher always sees two views; a 32-bit one only under WOW64. A failing
  // IsWow64Process counts as one view.
  return kLauncherIs64Bit || (IsWow64Process(GetCurrentProcess(), &underWow64) && underWow64);
}

ScopedFirebirdInstance::ScopedFirebirdInstance(const std::string& root, RegistryView view)
    : view_((view == RegistryView::Own) == kLauncherIs64Bit ? KEY_WOW64_64KEY : KEY_WOW64_32KEY) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kFirebirdKeys[0], 0, nullptr, 0, KEY_SET_VALUE | view_, nullptr,
                      &key, &disposition) != ERROR_SUCCESS)
    return;
  // An Instances key that already existed means a Firebird is registered, so nothing is written
  // and the destructor leaves it alone. The size counts the terminator that REG_SZ data carries.
  created_ = disposition == REG_CREATED_NEW_KEY;
  set_ = created_ && RegSetValueExA(key, "DefaultInstance", 0, REG_SZ, reinterpret_cast<const BYTE*>(root.c_str()),
                                    static_cast<DWORD>(root.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
}

ScopedFirebirdInstance::~ScopedFirebirdInstance() {
  if (!created_) return;
  // Innermost first: a key with subkeys cannot be deleted.
  for (const char* name : kFirebirdKeys) RegDeleteKeyExA(HKEY_LOCAL_MACHINE, name, view_, 0);
}

}  // namespace launcher
