// host.h on a POSIX system: '/' as the only delimiter and no double-byte code
// page, a directory search that behaves like a Windows file search (the
// existence test), dlopen for the client library, and the environment.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/existence.h"
#include "host/host.h"

namespace host {

namespace {

// The handle is never closed (see SharedLibrary).
class PosixLibrary final : public SharedLibrary {
 public:
  explicit PosixLibrary(void* handle) : handle_(handle) {}

  void* symbol(const char* name) const override {
    dlerror();  // a symbol's value may be null: only dlerror tells a failure
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
      const char* reason = dlerror();
      lastFailure_ = reason != nullptr ? reason : "";
    }
    return address;
  }

  // dlsym sets no errno; its reason is dlerror's text alone.
  LookupFailure lastLookupFailure() const override { return {0, lastFailure_}; }

 private:
  void* handle_;
  mutable std::string lastFailure_;
};

// The first entry of the directory that the pattern matches, or "" when none.
std::string firstMatch(const std::string& directory, const std::string& pattern) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (core::matchesSearchPattern(pattern, entry->d_name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

bool lastWriteFitsDosDate(const struct stat& st) {
  std::tm local{};
  if (localtime_r(&st.st_mtime, &local) == nullptr) return false;
  return core::fitsDosDate(local.tm_year + 1900);
}

}  // namespace

core::PathRules pathRules() { return core::posixPathRules(); }

bool passesExistenceTest(const std::string& path) {
  if (path.empty()) return false;
  const auto slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (name.empty()) return false;  // a path ending in '/' names a directory

  std::string entry = name;
  if (name.find_first_of("*?") != std::string::npos) {
    entry = firstMatch(directory, name);
    if (entry.empty()) return false;
  }
  struct stat st {};
  const std::string full = slash == std::string::npos ? entry : directory + entry;
  if (stat(full.c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode) && lastWriteFitsDosDate(st);
}

std::unique_ptr<SharedLibrary> loadLibrary(const std::string& name, core::LibraryLoadFailure* failure) {
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) return std::make_unique<PosixLibrary>(handle);
  if (failure != nullptr) {
    const char* said = dlerror();
    struct stat st {};
    const bool pathExists = name.find('/') != std::string::npos && stat(name.c_str(), &st) == 0;
    failure->name = name;
    failure->message = said != nullptr ? said : "";
    failure->found = core::loaderFoundFile(name, failure->message, pathExists);
  }
  return nullptr;
}

std::vector<std::string> clientLibraryNames() { return {"libfbclient.so.2", "libfbclient.so"}; }

// dlopen of a name without a slash never looks in the working directory; the
// program carries no run path of its own. A found file's machine is not
// read: the loader passes over a file of another class on its search path.
core::LibrarySearch clientLibrarySearch() {
  // The package is the build's to name (KP_CLIENT_LIBRARY_PACKAGE): the one
  // the program's Debian package depends on.
  return {core::SearchPlaces::DynamicLoader, KP_CLIENT_LIBRARY_PACKAGE, core::ImageMachine::Unknown};
}

// Linux keeps no record of where Firebird is installed beyond the loader's own paths.
std::optional<core::FirebirdRegistry> registeredFirebird() { return std::nullopt; }

bool pluginInstalled(const std::string& directory, const std::string& name) {
  struct stat st {};
  const std::string file = directory + "/lib" + name + ".so";
  return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The program's package depends on Debian's client; its engine comes as a
// package of its own.
core::EngineSource engineSource() { return core::EngineSource::DebianPackage; }

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace host
