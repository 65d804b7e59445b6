// The working directory's view of a path, for a process that hands a path to
// another process with a working directory of its own.
#pragma once
#include <string>

namespace host {

// The path made absolute against this process's working directory, as text:
// POSIX joins the working directory and the path without resolving links;
// Windows asks GetFullPathNameW, which also knows each drive's own directory.
// An absolute path comes back byte for byte. Where the system cannot tell,
// the path comes back as given.
std::string absolutePath(const std::string& path);

}  // namespace host
