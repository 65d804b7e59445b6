// POSIX only: the program's own file, and a library loaded from one exact
// file, never looked for on a search path. For the window module, which
// lives at a fixed place beside the program.
#pragma once
#include <string>

namespace host {

// The running program's absolute file name as the kernel knows it (links
// resolved), "" where it cannot tell.
std::string ownProgramFile();

struct LibraryFile {
  void* handle = nullptr;  // never unloaded
  bool missing = false;    // there is no such file
  std::string failure;     // the loader's words, where it could not load it
};

LibraryFile loadLibraryFile(const std::string& path);

// nullptr where the library has no such symbol.
void* librarySymbol(void* handle, const char* name);

}  // namespace host
