// Windows only: the folder that holds the running program.
#pragma once
#include <string>

namespace host {

// The folder that holds the program, as the system names it; empty when it
// cannot say. A root keeps its backslash: "C:" alone would name the drive's
// current directory.
std::wstring programFolder();

}  // namespace host
