/*
 * Finds the running program's file through /proc/self/exe, and loads a library from one exact path
 * with dlopen, telling a missing file apart from one the loader refused.
 */
#include "host/posix/library_file.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace host {

std::string ownProgramFile() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink cuts a name that fills the buffer without saying so, so a length equal to the size
    // doubles the buffer and reads again: 256, then 512, then 1024.
    if (static_cast<std::size_t>(length) < buffer.size()) return {buffer.data(), static_cast<std::size_t>(length)};
    buffer.resize(buffer.size() * 2);
  }
}

LibraryFile loadLibraryFile(const std::string& path) {
  LibraryFile loaded;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    loaded.missing = errno == ENOENT || errno == ENOTDIR;
    loaded.failure = path + ": " + std::strerror(errno);
    return loaded;
  }
  // A name with a slash is taken as it stands: no search path is consulted.
  loaded.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (loaded.handle == nullptr) {
    const char* reason = dlerror();
    loaded.failure = reason != nullptr ? reason : path + ": cannot be loaded";
  }
  return loaded;
}

void* librarySymbol(void* handle, const char* name) { return dlsym(handle, name); }

}  // namespace host
