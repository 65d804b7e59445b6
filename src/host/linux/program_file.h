// Linux only: the running program's own file, where the window module is
// looked for beside it.
#pragma once
#ifndef KP_HOST_LINUX
#error "host/linux is Linux's own: what any POSIX system builds (host/posix) may not use it"
#endif
#include <string>

namespace host {

// The running program's absolute file name as the kernel knows it (links
// resolved), "" where it cannot tell.
std::string ownProgramFile();

}  // namespace host
