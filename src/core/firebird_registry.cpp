/*
 * Turns a registered Firebird root into the client library paths to try, refusing any root that is
 * not a drive path or a UNC path.
 */
#include "core/firebird_registry.h"

namespace core {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isFullPath(std::string_view path) {
  const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && isSeparator(path[2]);
  // Two separators must be followed by a name, so a run of three separators is not taken as UNC.
  const bool unc = path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
  return drive || unc;
}

}  // namespace

std::vector<std::string> registeredClientFiles(std::string_view root) {
  if (!isFullPath(root)) return {};
  const std::string folder = std::string(root) + (isSeparator(root.back()) ? "" : "\\");
  return {folder + "fbclient.dll", folder + "bin\\fbclient.dll"};
}

}  // namespace core
