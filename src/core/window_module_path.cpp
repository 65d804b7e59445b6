/*
 * Turns the program's absolute file name into the window module's absolute path: it drops the file
 * name, climbs one directory for each leading "../" of the fixed relative path, and appends what
 * is left.
 */
#include "core/window_module_path.h"

namespace core {

namespace {

// "/a/b" -> "/a", "/a" -> "/", "/" -> "/".
std::string_view parentOf(std::string_view directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  const std::size_t slash = directory.rfind('/');
  if (slash == 0 || slash == std::string_view::npos) return "/";
  return directory.substr(0, slash);
}

}  // namespace

std::string windowModulePath(std::string_view programFile) {
  // A relative name, or one ending in a slash, names no program file and gives the empty string.
  if (programFile.empty() || programFile.front() != '/' || programFile.back() == '/') return {};
  const std::string_view programDirectory = parentOf(programFile);
  std::string_view rest = kWindowModuleFromProgramDirectory;
  std::string_view base = programDirectory;
  // Example: /usr/bin/kestrum-patch gives /usr/bin, the one "../" climbs to /usr, and the rest
  // makes /usr/lib/kestrum-patch/modules/window-qt.so.
  while (rest.substr(0, 3) == "../") {
    base = parentOf(base);
    rest.remove_prefix(3);
  }
  std::string path(base);
  // At the root the base is already "/", so no second slash is added.
  if (path.back() != '/') path += '/';
  path += rest;
  return path;
}

}  // namespace core
