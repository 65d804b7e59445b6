// Where a Firebird installation on Windows says its client library is.
// Firebird's installer records the installation's root folder as the value
// DefaultInstance of HKLM\SOFTWARE\Firebird Project\Firebird Server\Instances,
// in the registry view of its own bitness, and leaves copying the client into
// the system folder to an option that may be off. The host reads the value in
// both views; which files that makes is decided here, and the words of a
// failure in core/library_load_failure.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/library_load_failure.h"

namespace core {

// What the registry said, and how loading the client from there went.
struct FirebirdRegistry {
  std::string root;       // DefaultInstance in the program's own bitness's view; "" where none
  std::string otherRoot;  // the same in the other bitness's view; "" where none
  std::vector<LibraryLoadFailure> failures;  // each file of registeredClientFiles(root) that would not load
};

// The client library files of a registered root, to be loaded by full path in
// this order: fbclient.dll in the root (Firebird 3 and later), then in its
// bin\ (Firebird 1.5 to 2.5). None for a root that is not a full path (drive
// and backslash, or a UNC path): a relative one would be taken from the
// working directory, where the user's files lie.
std::vector<std::string> registeredClientFiles(std::string_view root);

}  // namespace core
