// host/win32: what the program needs of Windows, for the Windows build.
//
// The command line is taken from GetCommandLineA and split by the program's
// own rules (core::splitCommandLine), not by the C runtime's argv, because the
// runtime's rules (backslash escapes, "" inside quotes) differ from them. The
// lead bytes come from the ANSI code page of the calling thread's locale and
// are looked up once, so the command line and the target path are cut by the
// same set. Libraries are loaded by plain name, so Windows' own search order
// decides which client library is found, less the working directory (see
// loadLibrary).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/command_line.h"
#include "core/existence.h"
#include "host/command_line_capture.h"
#include "host/host.h"

namespace host {

namespace {

// The ANSI code page that the thread's locale names; GetACP when it names none ("0").
UINT localeAnsiCodePage() {
  char text[8] = {};
  const int got = GetLocaleInfoA(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, text,
                                 static_cast<int>(sizeof text));
  if (got > 0) {
    const unsigned long value = std::strtoul(text, nullptr, 10);
    if (value != 0) return static_cast<UINT>(value);
  }
  return GetACP();
}

core::LeadByteSet readLeadBytes() {
  core::LeadByteSet set;
  CPINFO info{};
  if (!GetCPInfo(localeAnsiCodePage(), &info)) return set;
  // Pairs of first and last byte, ended by a pair of zeros.
  for (std::size_t i = 0; i + 1 < MAX_LEADBYTES; i += 2) {
    const BYTE first = info.LeadByte[i];
    const BYTE last = info.LeadByte[i + 1];
    if (first == 0 && last == 0) break;
    set.addRange(first, last);
  }
  return set;
}

const core::LeadByteSet& leadBytes() {
  static const core::LeadByteSet set = readLeadBytes();
  return set;
}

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

}  // namespace

void captureArguments(int /*argc*/, char** /*argv*/) {
  // Windows reads its command line from GetCommandLineA when asked.
}

std::vector<std::string> commandLineTokens() {
  const char* text = GetCommandLineA();
  return core::splitCommandLine(text != nullptr ? text : "", leadBytes());
}

core::PathRules pathRules() { return core::windowsPathRules(leadBytes()); }

bool passesExistenceTest(const std::string& path) {
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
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

std::unique_ptr<SharedLibrary> loadLibrary(const std::string& name) {
  // Loading nothing is safer than loading whatever the working directory holds.
  if (!workingDirectoryLeftOut()) return nullptr;
  const HMODULE module = LoadLibraryA(name.c_str());
  if (module == nullptr) return nullptr;
  return std::make_unique<Win32Library>(module);
}

std::vector<std::string> clientLibraryNames() { return {"gds32.dll", "fbclient.dll"}; }

std::string librarySearchPlaces() { return "neben dem Programm, in den Systemordnern und auf PATH"; }

std::optional<std::string> environmentVariable(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::string value(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace host
