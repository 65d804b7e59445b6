// What the program needs of the operating system. One implementation per
// platform, chosen by the build: host/posix and host/win32.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/target_path.h"

namespace host {

// Every command-line token, the program's own name first. Windows splits
// GetCommandLineA by the program's rules; POSIX takes the argument vector
// captured before the toolkit could consume any of it.
std::vector<std::string> commandLineTokens();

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

// nullptr when the library cannot be loaded. A bare name is looked for in
// the places that librarySearchPlaces() names, never in the working
// directory: that is where the program finds the user's files.
std::unique_ptr<SharedLibrary> loadLibrary(const std::string& name);

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

// The client library's file names, in the order they are tried.
std::vector<std::string> clientLibraryNames();

// Where loadLibrary looks for a bare name, in German words for a user who
// has to put the client library somewhere it will be found.
std::string librarySearchPlaces();

}  // namespace host
