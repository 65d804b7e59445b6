// Where the Linux program finds its window module: at one fixed place beside
// its own file, so that the build tree and an installed tree both work and
// nothing on a search path or in the working directory can stand in for it.
#pragma once
#include <string>
#include <string_view>

namespace core {

// From the directory that holds the program: /usr/bin/kestrum-patch loads
// /usr/lib/kestrum-patch/modules/window-qt.so.
inline constexpr std::string_view kWindowModuleFromProgramDirectory = "../lib/kestrum-patch/modules/window-qt.so";

// The module's absolute path for the program's own absolute file name (as the
// kernel reports it, links resolved), or "" for a name that is not absolute.
// The ".." is resolved by the name alone, which is sound for such a name.
std::string windowModulePath(std::string_view programFile);

}  // namespace core
