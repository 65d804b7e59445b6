// POSIX only: the embedded engine's lock directory for an ordinary user.
#pragma once

namespace host {

// When FIREBIRD_LOCK is not set and the packages' default lock directory is
// closed to this user (it belongs to the firebird group), points FIREBIRD_LOCK
// at a private directory of the user's, created with mode 0700, so that the
// in-process engine can keep its lock files. A directory there that is not
// the user's own, or a link, or one in a directory where others could replace
// it, is refused with one line on standard error and the environment is left
// alone. An XDG_RUNTIME_DIR that cannot be used (core/lock_directory.h)
// counts as unset, and one line on standard error says so. Call before any
// thread that reads the environment starts, and before the client library is
// loaded: the library reads the variable once.
void usePrivateLockDirectoryWhereNeeded();

}  // namespace host
