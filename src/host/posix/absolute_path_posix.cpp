#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/absolute_path.h"
#include "host/absolute_path.h"

namespace host {

namespace {

// The working directory, or "" when the system cannot tell (it was removed,
// or a component of it may not be read).
std::string workingDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.c_str();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string absolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  const std::string directory = workingDirectory();
  if (directory.empty() || directory.front() != '/') return path;
  return core::joinToDirectory(directory, path);
}

}  // namespace host
