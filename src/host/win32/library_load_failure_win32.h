// Windows only: what is known of a library that would not load, for its
// reason: the system's words, and the file the system's search reaches for
// the name, with its machine type. The folders are searched again only to
// name that file; the load itself is Windows' own.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "core/library_load_failure.h"

namespace host {

core::LibraryLoadFailure describeLoadFailure(const std::string& name, DWORD error);

}  // namespace host
