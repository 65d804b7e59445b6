// Linux only: the running program's own file, where the window module is
// looked for beside it.
#pragma once
#include <string>

namespace host {

// The running program's absolute file name as the kernel knows it (links
// resolved), "" where it cannot tell.
std::string ownProgramFile();

}  // namespace host
