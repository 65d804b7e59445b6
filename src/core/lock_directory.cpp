/*
 * Decides, from facts the host gathered, whether the engine's lock files need a private directory
 * and which one: a usable runtime directory gets a "firebird" subdirectory, otherwise TMPDIR or
 * /tmp gets one named after the user id. Ownership and mode checks on DirectoryEntry values judge
 * both the runtime directory and the parent that must keep it in place, and runtimeDirectoryState
 * calls keepsEntriesOf for the parent. No file system call is made here.
 */
#include "core/lock_directory.h"

namespace core {

namespace {

// An absolute directory without its trailing slashes ("/" stays "/"), or "" when not absolute.
std::string absoluteDirectory(std::string directory) {
  // A relative or empty path yields "", which callers treat as unset.
  if (directory.empty() || directory.front() != '/') return {};
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

std::string joined(const std::string& directory, const std::string& name) {
  // Avoids a double slash under the root: "/" and "x" give "/x".
  return directory == "/" ? "/" + name : directory + "/" + name;
}

}  // namespace

bool needsPrivateDirectory(const LockEnvironment& found) { return !found.lockVariableSet && !found.defaultUsable; }

RuntimeDirectoryState runtimeDirectoryState(const DirectoryEntry& directory, const DirectoryEntry& parent,
                                            unsigned long userId) {
  constexpr unsigned kPermissions = 0777;
  constexpr unsigned kOwnerOnly = 0700;
  // The checks run in this order and the first that fails names the state; for example, a symbolic
  // link owned by someone else reports NotADirectory.
  if (!directory.exists) return RuntimeDirectoryState::Missing;
  if (!directory.isDirectory) return RuntimeDirectoryState::NotADirectory;
  if (directory.ownerId != userId) return RuntimeDirectoryState::NotOwned;
  // Only the nine permission bits are compared, so set-id or sticky bits do not stop a 0700
  // directory from passing.
  if ((directory.mode & kPermissions) != kOwnerOnly) return RuntimeDirectoryState::NotPrivate;
  if (!keepsEntriesOf(parent, userId)) return RuntimeDirectoryState::ParentOpenToOthers;
  return RuntimeDirectoryState::Usable;
}

std::string privateLockDirectory(const LockEnvironment& found) {
  if (!needsPrivateDirectory(found)) return {};
  // The runtime directory is the user's already; under the shared temporary
  // directory the name carries the user id, so two users never meet.
  const std::string runtime = absoluteDirectory(found.runtimeDirectory);
  // A runtime directory of "/run/user/1000/" gives "/run/user/1000/firebird".
  if (!runtime.empty() && found.runtimeState == RuntimeDirectoryState::Usable) return joined(runtime, "firebird");
  std::string temp = absoluteDirectory(found.tempDirectory);
  if (temp.empty()) temp = "/tmp";
  // With TMPDIR unset or relative and user 1000, this gives "/tmp/firebird-1000".
  return joined(temp, "firebird-" + std::to_string(found.userId));
}

bool runtimeDirectoryPassedOver(const LockEnvironment& found) {
  return needsPrivateDirectory(found) && !absoluteDirectory(found.runtimeDirectory).empty() &&
         found.runtimeState != RuntimeDirectoryState::Usable;
}

bool isPrivateDirectoryOf(const DirectoryEntry& entry, unsigned long userId) {
  constexpr unsigned kGroupAndOthers = 077;
  // Unlike runtimeDirectoryState, this accepts any owner-only mode, such as 0500 as well as 0700,
  // since only the group and other bits are checked.
  return entry.exists && entry.isDirectory && entry.ownerId == userId && (entry.mode & kGroupAndOthers) == 0;
}

bool keepsEntriesOf(const DirectoryEntry& parent, unsigned long userId) {
  constexpr unsigned kWritableByGroupOrOthers = 022;
  constexpr unsigned kSticky = 01000;
  if (!parent.exists || !parent.isDirectory) return false;
  // A parent owned by root is accepted as well as one owned by the user.
  if (parent.ownerId != userId && parent.ownerId != 0) return false;
  // Mode 01777, as /tmp has, passes through the sticky bit; mode 0775 owned by the user fails.
  return (parent.mode & kWritableByGroupOrOthers) == 0 || (parent.mode & kSticky) != 0;
}

}  // namespace core
