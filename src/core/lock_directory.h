// Where an embedded Firebird engine keeps its lock files for this user: the
// packages' default directory, or a private one of the user's when the
// default belongs to a group the user is not in. What the host found goes in;
// the choice comes out. The host does the looking, the creating and setenv.
#pragma once
#include <string>
#include <string_view>

namespace core {

// Firebird 3 on Debian: owned by the firebird account, mode 0770.
inline constexpr std::string_view kDefaultLockDirectory = "/tmp/firebird";

struct LockEnvironment {
  bool lockVariableSet = false;  // FIREBIRD_LOCK names a directory: the user's own choice
  bool defaultUsable = false;    // the user may create, read and write lock files in the default
  std::string runtimeDirectory;  // XDG_RUNTIME_DIR, empty when unset
  std::string tempDirectory;     // TMPDIR, empty when unset
  unsigned long userId = 0;      // the effective user
};

// The directory to point FIREBIRD_LOCK at, or "" when the environment stays
// as it is. A relative XDG_RUNTIME_DIR or TMPDIR is ignored, as the XDG base
// directory rules and POSIX ask.
std::string privateLockDirectory(const LockEnvironment& found);

struct DirectoryEntry {
  bool exists = false;
  bool isDirectory = false;  // by lstat: a symbolic link is not a directory here
  unsigned long ownerId = 0;
  unsigned mode = 0;  // permission bits
};

// A directory that only this user can reach: a real directory (no link),
// owned by the user, with no permission for group or others. Anything else,
// above all one that someone else created first, is refused.
bool isPrivateDirectoryOf(const DirectoryEntry& entry, unsigned long userId);

}  // namespace core
