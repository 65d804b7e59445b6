/*
 * Words the lock-directory lines in German, each passed through ownLine so it carries the
 * program's prefix. The runtime-directory line reuses runtimeDirectoryPassedOver and
 * privateLockDirectory, so it names exactly the directory those functions choose.
 */
#include "core/lock_lines.h"

#include "core/line_prefix.h"

namespace core {

namespace {

std::string_view whyPassedOver(RuntimeDirectoryState state) {
  switch (state) {
    // Usable never arrives here through runtimeDirectoryPassedOverLine, which returns first; it
    // falls through to "".
    case RuntimeDirectoryState::Usable: break;
    case RuntimeDirectoryState::Missing: return "fehlt oder ist nicht erreichbar";
    case RuntimeDirectoryState::NotADirectory: return "kein Verzeichnis";
    case RuntimeDirectoryState::NotOwned: return "geh\xC3\xB6rt nicht diesem Benutzer";
    case RuntimeDirectoryState::NotPrivate: return "nicht Modus 0700";
    case RuntimeDirectoryState::ParentOpenToOthers: return "andere k\xC3\xB6nnen es im Elternverzeichnis ersetzen";
  }
  return {};
}

}  // namespace

std::string runtimeDirectoryPassedOverLine(const LockEnvironment& found) {
  if (!runtimeDirectoryPassedOver(found)) return {};
  // Once runtimeDirectoryPassedOver holds, privateLockDirectory returns a directory under TMPDIR
  // or /tmp here, because the runtime directory was refused.
  return ownLine("XDG_RUNTIME_DIR " + found.runtimeDirectory + " ist nicht verwendbar (" +
              std::string(whyPassedOver(found.runtimeState)) + "); Sperren in " + privateLockDirectory(found));
}

std::string lockDirectoryNotMadeLine(std::string_view directory, std::string_view systemWords) {
  // The system's words are appended as given, with no line-break handling.
  return ownLine(std::string(directory) + " l\xC3\xA4sst sich nicht f\xC3\xBCr Sperren anlegen: " + std::string(systemWords));
}

std::string lockDirectoryParentOpenLine(std::string_view parent) {
  return ownLine(std::string(parent) + " l\xC3\xA4sst andere ersetzen, was darin angelegt wird; nicht f\xC3\xBCr Sperren verwendet");
}

std::string lockDirectoryNotPrivateLine(std::string_view directory) {
  return ownLine(std::string(directory) + " ist kein privates Verzeichnis dieses Benutzers; nicht f\xC3\xBCr Sperren verwendet");
}

}  // namespace core
