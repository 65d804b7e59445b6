#include "core/absolute_path.h"

namespace core {

namespace {

bool isWindowsSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string joinToDirectory(std::string_view directory, std::string_view path) {
  if (path.empty() || path.front() == '/') return std::string(path);
  std::string joined(directory);
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += path;
  return joined;
}

bool isAbsoluteWindowsPath(std::string_view path) {
  // A lead byte is never an ASCII letter or a separator, so the first bytes
  // can be read one by one whatever the code page.
  if (path.size() >= 2 && isWindowsSeparator(path[0]) && isWindowsSeparator(path[1])) return true;
  return path.size() >= 3 && isDriveLetter(path[0]) && path[1] == ':' && isWindowsSeparator(path[2]);
}

}  // namespace core
