#include "core/lock_directory.h"

namespace core {

namespace {

// An absolute directory without its trailing slashes ("/" stays "/"), or "" when not absolute.
std::string absoluteDirectory(std::string directory) {
  if (directory.empty() || directory.front() != '/') return {};
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

std::string joined(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

}  // namespace

std::string privateLockDirectory(const LockEnvironment& found) {
  if (found.lockVariableSet || found.defaultUsable) return {};
  // The runtime directory is the user's already; under the shared temporary
  // directory the name carries the user id, so two users never meet.
  const std::string runtime = absoluteDirectory(found.runtimeDirectory);
  if (!runtime.empty()) return joined(runtime, "firebird");
  std::string temp = absoluteDirectory(found.tempDirectory);
  if (temp.empty()) temp = "/tmp";
  return joined(temp, "firebird-" + std::to_string(found.userId));
}

bool isPrivateDirectoryOf(const DirectoryEntry& entry, unsigned long userId) {
  constexpr unsigned kGroupAndOthers = 077;
  return entry.exists && entry.isDirectory && entry.ownerId == userId && (entry.mode & kGroupAndOthers) == 0;
}

}  // namespace core
