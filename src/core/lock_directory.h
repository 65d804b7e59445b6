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

struct DirectoryEntry {
  bool exists = false;       // false also where it cannot be looked at
  bool isDirectory = false;  // not following a link: a symbolic link is not a directory here
  unsigned long ownerId = 0;
  unsigned mode = 0;  // permission bits, with set-id and sticky
};

// Whether XDG_RUNTIME_DIR can hold the lock directory. The XDG rules ask for
// a directory of the user's own with mode 0700; it may also be left over from
// another account (su without "-") or removed at logout (under tmux). Its
// parent must not let anyone else rename it away and put another in its
// place between the check and the engine's use.
enum class RuntimeDirectoryState {
  Usable,
  Missing,             // not there, or out of this user's reach
  NotADirectory,       // a file or a symbolic link
  NotOwned,            // someone else's
  NotPrivate,          // not mode 0700
  ParentOpenToOthers,  // its parent is someone else's, or writable by others without the sticky bit
};
RuntimeDirectoryState runtimeDirectoryState(const DirectoryEntry& directory, const DirectoryEntry& parent,
                                            unsigned long userId);

struct LockEnvironment {
  bool lockVariableSet = false;  // FIREBIRD_LOCK names a directory: the user's own choice
  bool defaultUsable = false;    // the user may create, read and write lock files in the default
  std::string runtimeDirectory;  // XDG_RUNTIME_DIR, empty when unset
  std::string tempDirectory;     // TMPDIR, empty when unset
  unsigned long userId = 0;      // the effective user
  RuntimeDirectoryState runtimeState = RuntimeDirectoryState::Usable;
};

// Whether the engine's locks need a directory of the user's own: neither
// FIREBIRD_LOCK nor the default serves. Only then is XDG_RUNTIME_DIR looked at.
bool needsPrivateDirectory(const LockEnvironment& found);

// The directory to point FIREBIRD_LOCK at, or "" when the environment stays
// as it is. A relative XDG_RUNTIME_DIR or TMPDIR is ignored, as the XDG base
// directory rules and POSIX ask; one that cannot be used counts as unset.
std::string privateLockDirectory(const LockEnvironment& found);

// Whether the runtime directory was wanted for the locks and could not be
// used (core/lock_lines words the one line that says so).
bool runtimeDirectoryPassedOver(const LockEnvironment& found);

// A directory that only this user can reach: a real directory (no link),
// owned by the user, with no permission for group or others. Anything else,
// above all one that someone else created first, is refused.
bool isPrivateDirectoryOf(const DirectoryEntry& entry, unsigned long userId);

// A directory in which a directory of the user's stays where it was put:
// the user's own or root's, and writable by no one else unless sticky (as
// /tmp is), so that nobody else can rename or remove what the user made there.
bool keepsEntriesOf(const DirectoryEntry& parent, unsigned long userId);

}  // namespace core
