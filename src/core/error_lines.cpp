#include "core/error_lines.h"

namespace core {

namespace {

std::string line(std::string_view text) { return std::string(kLinePrefix) + std::string(text); }

std::string_view whyPassedOver(RuntimeDirectoryState state) {
  switch (state) {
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

std::string noWindowLine(const PresentationChoice& choice, const DisplayEnvironment& found) {
  if (choice.presentation != Presentation::Terminal) return {};
  switch (choice.reason) {
    case NoWindowReason::NothingNamed: return {};
    case NoWindowReason::PlatformShowsNoScreen:
      return noWindowLine("QT_QPA_PLATFORM=" + found.qpaPlatform + " zeigt auf keinem Bildschirm");
    case NoWindowReason::DisplayDoesNotAnswer: {
      std::string named;
      if (!found.display.empty()) named = "DISPLAY=" + found.display;
      if (!found.waylandDisplay.empty()) named += (named.empty() ? "" : ", ") + ("WAYLAND_DISPLAY=" + found.waylandDisplay);
      return noWindowLine("keine genannte Anzeige antwortet (" + named + ")");
    }
  }
  return {};
}

std::string noWindowLine(std::string_view why) {
  return line("kein Fenster: " + std::string(why) + "; der Bericht folgt auf der Standardausgabe");
}

std::string runtimeDirectoryPassedOverLine(const LockEnvironment& found) {
  if (!runtimeDirectoryPassedOver(found)) return {};
  return line("XDG_RUNTIME_DIR " + found.runtimeDirectory + " ist nicht verwendbar (" +
              std::string(whyPassedOver(found.runtimeState)) + "); Sperren in " + privateLockDirectory(found));
}

std::string lockDirectoryNotMadeLine(std::string_view directory, std::string_view systemWords) {
  return line(std::string(directory) + " l\xC3\xA4sst sich nicht f\xC3\xBCr Sperren anlegen: " + std::string(systemWords));
}

std::string lockDirectoryParentOpenLine(std::string_view parent) {
  return line(std::string(parent) + " l\xC3\xA4sst andere ersetzen, was darin angelegt wird; nicht f\xC3\xBCr Sperren verwendet");
}

std::string lockDirectoryNotPrivateLine(std::string_view directory) {
  return line(std::string(directory) + " ist kein privates Verzeichnis dieses Benutzers; nicht f\xC3\xBCr Sperren verwendet");
}

std::string reportNotWrittenLine(std::string_view systemWords) {
  return line("Bericht nicht geschrieben: " + std::string(systemWords));
}

std::string logNotWritableLine(std::string_view path) {
  return line("Protokolldatei nicht beschreibbar: " + std::string(path));
}

std::string errorBoxLine(std::string_view message) { return line(message); }

std::string windowNotBuiltLine(std::string_view message) {
  return line("Hauptfenster nicht zu bauen: " + std::string(message));
}

std::string devNullLine(std::string_view systemWords) {
  return line("/dev/null nicht zu \xC3\xB6" "ffnen: " + std::string(systemWords));
}

}  // namespace core
