/*
 * Reads the /proc/self/exe link, doubling the buffer from 256 bytes until the whole target fits.
 */
#include "host/linux/program_file.h"

#include <unistd.h>

#include <vector>

namespace host {

std::string ownProgramFile() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink truncates silently, so a result that fills the buffer is retried larger.
    if (static_cast<std::size_t>(length) < buffer.size()) return {buffer.data(), static_cast<std::size_t>(length)};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace host
