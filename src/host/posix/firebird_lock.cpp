// Looks at the lock directories and the environment, lets core choose, and
// makes the choice: mkdir, lstat, setenv.
#include "host/posix/firebird_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/lock_directory.h"
#include "host/host.h"

namespace host {

namespace {

std::string environment(const char* name) { return environmentVariable(name).value_or(""); }

bool mayUse(const char* path, int mode) { return faccessat(AT_FDCWD, path, mode, AT_EACCESS) == 0; }

// The engine creates the default directory when it is missing, so a missing
// one is usable where the user may create it.
bool defaultLockDirectoryUsable() {
  const std::string path(core::kDefaultLockDirectory);
  if (mayUse(path.c_str(), R_OK | W_OK | X_OK)) return true;
  if (errno != ENOENT) return false;
  const std::string parent = path.substr(0, path.rfind('/') + 1);
  return mayUse(parent.c_str(), W_OK | X_OK);
}

core::DirectoryEntry inspect(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {};
  return {true, S_ISDIR(st.st_mode), st.st_uid, static_cast<unsigned>(st.st_mode & 07777)};
}

}  // namespace

void usePrivateLockDirectoryWhereNeeded() {
  const core::LockEnvironment found{!environment("FIREBIRD_LOCK").empty(), defaultLockDirectoryUsable(),
                                    environment("XDG_RUNTIME_DIR"), environment("TMPDIR"), geteuid()};
  const std::string directory = core::privateLockDirectory(found);
  if (directory.empty()) return;

  // An existing directory is checked like a new one: whoever made it first
  // must be this user.
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "kestrum-patch: %s cannot be made for locks: %s\n", directory.c_str(), std::strerror(errno));
    return;
  }
  if (!core::isPrivateDirectoryOf(inspect(directory), found.userId)) {
    std::fprintf(stderr, "kestrum-patch: %s is not a private directory of this user; not used for locks\n",
                 directory.c_str());
    return;
  }
  setenv("FIREBIRD_LOCK", directory.c_str(), 1);
}

}  // namespace host
