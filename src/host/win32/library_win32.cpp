// Loading a library by name on Windows: Windows' own search order decides
// which client library is found, less the working directory (see
// workingDirectoryLeftOut). A load that fails is described by
// library_load_failure_win32.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/win32/library_load_failure_win32.h"
#include "host/win32/program_folder.h"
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

std::unique_ptr<SharedLibrary> loadLibrary(const std::string& name, core::LibraryLoadFailure* failure) {
  // Loading nothing is safer than loading whatever the working directory holds.
  if (!workingDirectoryLeftOut()) {
    if (failure != nullptr) *failure = describeLoadFailure(name, GetLastError());
    return nullptr;
  }
  // A library named by its full path (an installation's fbclient.dll) finds
  // what it needs in turn, its runtime and ICU, beside itself first.
  const std::wstring asked = wide(name);
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool fullPath = asked.size() > 2 && ((asked[1] == L':' && separator(asked[2])) ||
                                             (separator(asked[0]) && separator(asked[1])));
  const HMODULE module = LoadLibraryExW(asked.c_str(), nullptr, fullPath ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  if (module == nullptr) {
    const DWORD error = GetLastError();
    if (failure != nullptr) *failure = describeLoadFailure(name, error);
    return nullptr;
  }
  return std::make_unique<Win32Library>(module);
}

std::vector<std::string> clientLibraryNames() { return {"gds32.dll", "fbclient.dll"}; }

core::LibrarySearch clientLibrarySearch() {
  return {core::SearchPlaces::WindowsSearchOrder, "",
          sizeof(void*) == 8 ? core::ImageMachine::X64 : core::ImageMachine::X86};
}

bool pluginInstalled(const std::string& directory, const std::string& name) {
  const DWORD attributes = GetFileAttributesW(wide(directory + "\\" + name + ".dll").c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Firebird's own installer brings the engine beside its client, and the server as a service.
core::EngineSource engineSource() { return core::EngineSource::FirebirdInstallation; }

}  // namespace host
