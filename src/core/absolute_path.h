// Making a target path absolute, so that a server process, whose working
// directory is its own, gets the file that the program checked. The rules
// stop at text: no link is resolved and no component is dropped.
#pragma once
#include <string>
#include <string_view>

namespace core {

// POSIX: a path that starts with '/' is already absolute and comes back byte
// for byte, as does an empty one; any other is the directory joined with it
// by one '/'.
std::string joinToDirectory(std::string_view directory, std::string_view path);

// Windows: whether the system takes the path as it is, whatever the current
// drive and directory: a drive with its root ("D:\", "D:/") or a name that
// starts with two separators (UNC, "\\?\"). "D:base.dat" and "\base.dat"
// depend on the current drive's directory or on the current drive.
bool isAbsoluteWindowsPath(std::string_view path);

}  // namespace core
