// Looks at the lock directories and the environment, lets core choose, and
// makes the choice: openat, mkdirat, fstatat, setenv. Directories are looked
// at through descriptors, so that what is checked is what is used.
#include "host/posix/firebird_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/lock_lines.h"
#include "core/lock_directory.h"
#include "host/host.h"
#include "host/posix/pipe_safe_write.h"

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

core::DirectoryEntry entryOf(const struct stat& st) {
  return {true, S_ISDIR(st.st_mode), st.st_uid, static_cast<unsigned>(st.st_mode & 07777)};
}

// An entry of an open directory, not following a link.
core::DirectoryEntry inspectAt(int directory, const char* name) {
  struct stat st {};
  if (fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return entryOf(st);
}

core::DirectoryEntry inspectOpen(int directory) {
  struct stat st {};
  if (fstat(directory, &st) != 0) return {};
  return entryOf(st);
}

// A descriptor that closes itself.
class OpenDirectory {
 public:
  explicit OpenDirectory(int fd) : fd_(fd) {}
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  ~OpenDirectory() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

struct Split {
  std::string parent;
  std::string name;
};

// An absolute path without trailing slashes, as core hands them out.
Split split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

core::RuntimeDirectoryState lookAtRuntimeDirectory(std::string runtime, unsigned long userId) {
  while (runtime.size() > 1 && runtime.back() == '/') runtime.pop_back();
  if (runtime.empty() || runtime.front() != '/') return core::RuntimeDirectoryState::Usable;  // core ignores it
  const Split where = split(runtime);
  const OpenDirectory parent(open(where.parent.c_str(), kDirectoryFlags));
  if (parent.get() < 0) return core::RuntimeDirectoryState::Missing;
  return core::runtimeDirectoryState(inspectAt(parent.get(), where.name.c_str()), inspectOpen(parent.get()), userId);
}

}  // namespace

void usePrivateLockDirectoryWhereNeeded() {
  core::LockEnvironment found{!environment("FIREBIRD_LOCK").empty(), defaultLockDirectoryUsable(),
                              environment("XDG_RUNTIME_DIR"), environment("TMPDIR"), geteuid()};
  if (core::needsPrivateDirectory(found))
    found.runtimeState = lookAtRuntimeDirectory(found.runtimeDirectory, found.userId);
  const std::string directory = core::privateLockDirectory(found);
  if (directory.empty()) return;
  if (const std::string line = core::runtimeDirectoryPassedOverLine(found); !line.empty())
    writeErrorLine(line);

  // The directory is made and checked through its parent's descriptor; the
  // parent must keep what the user makes in it, so that the path handed to
  // the engine still leads to the directory checked here.
  const Split where = split(directory);
  const OpenDirectory parent(open(where.parent.c_str(), kDirectoryFlags));
  if (parent.get() < 0 || (mkdirat(parent.get(), where.name.c_str(), 0700) != 0 && errno != EEXIST)) {
    writeErrorLine(core::lockDirectoryNotMadeLine(directory, std::strerror(errno)));
    return;
  }
  if (!core::keepsEntriesOf(inspectOpen(parent.get()), found.userId)) {
    writeErrorLine(core::lockDirectoryParentOpenLine(where.parent));
    return;
  }
  // An existing directory is checked like a new one: whoever made it first
  // must be this user.
  if (!core::isPrivateDirectoryOf(inspectAt(parent.get(), where.name.c_str()), found.userId)) {
    writeErrorLine(core::lockDirectoryNotPrivateLine(directory));
    return;
  }
  setenv("FIREBIRD_LOCK", directory.c_str(), 1);
}

}  // namespace host
