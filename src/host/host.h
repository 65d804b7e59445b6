// What the program needs of the operating system to find its target and its
// client library: the path rules, the existence test, loading a library by
// name, the environment. One implementation per platform, chosen by the
// build (host/posix/host_posix.cpp, host/win32/host_win32.cpp and
// library_win32.cpp). The host's other duties have headers of their own
// beside this one: record.h, standard_streams.h, fault_guard.h,
// absolute_path.h, server_name.h, text.h, trace.h.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/firebird_registry.h"
#include "core/library_load_failure.h"
#include "core/local_engine.h"
#include "core/target_path.h"

namespace host {

// Delimiters and lead bytes for splitting a target path on this platform.
core::PathRules pathRules();

// The existence test: a directory search for the path, the first match
// decides; not a directory; a last-write time that a DOS date can hold (so a
// file dated before 1980 does not pass). Never opens the file, never fails.
bool passesExistenceTest(const std::string& path);

// Why a library had no entry point of a name: the system's code, 0 where it
// keeps none (dlsym), and the system's text, empty where it gives none.
struct LookupFailure {
  int code = 0;
  std::string text;
};

// A loaded library. Releasing the object never unloads the library: a library
// may have started threads or registered exit handlers that run its code
// until the process ends, static destruction included.
class SharedLibrary {
 public:
  virtual ~SharedLibrary() = default;
  // nullptr when the library has no such entry point.
  virtual void* symbol(const char* name) const = 0;
  // Why the last symbol() that answered nullptr found nothing.
  virtual LookupFailure lastLookupFailure() const = 0;
};

// nullptr when the library cannot be loaded; then `failure`, where given,
// says what the system found for the name and what it said, in UTF-8. A bare
// name is looked for in the places that clientLibrarySearch() names, never in
// the working directory: that is where the program finds the user's files.
std::unique_ptr<SharedLibrary> loadLibrary(const std::string& name, core::LibraryLoadFailure* failure = nullptr);

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

// The client library's file names, in the order they are tried.
std::vector<std::string> clientLibraryNames();

// What the reason of a failed client-library load says beyond the names, as
// facts for core to word: where loadLibrary looks for a bare name, the
// package that brings it, and the program's own machine to compare a found
// file's with.
core::LibrarySearch clientLibrarySearch();

// Where Firebird's installer recorded its installation (Windows: the value
// DefaultInstance in the program's own registry view and in the other
// bitness's); nothing where the system keeps no such record (POSIX).
std::optional<core::FirebirdRegistry> registeredFirebird();

// Whether Firebird's plugin `name` (such as "Engine13") lies in the client's
// plugin directory, under the file name this system gives a plugin module.
bool pluginInstalled(const std::string& directory, const std::string& name);

// What brings an embedded engine here, for the words of a reason: Debian's
// package, or (Windows) an installation of Firebird.
core::EngineSource engineSource();

}  // namespace host
