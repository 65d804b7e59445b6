#include "core/error_lines.h"

#include <vector>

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

std::string noWindowLine(std::string_view why) {
  return line("kein Fenster: " + std::string(why) + "; der Bericht folgt auf der Standardausgabe");
}

std::string_view connectionErrorText(DisplayConnectionError error) {
  switch (error) {
    case DisplayConnectionError::Refused: return "Verbindung gescheitert oder abgelehnt";
    case DisplayConnectionError::ExtensionNotSupported: return "eine Erweiterung wird nicht unterst\xC3\xBCtzt";
    case DisplayConnectionError::OutOfMemory: return "kein Speicher";
    case DisplayConnectionError::RequestTooLong: return "Anforderung zu lang";
    case DisplayConnectionError::UnreadableDisplayName: return "der Name der Anzeige ist nicht lesbar";
    case DisplayConnectionError::NoSuchScreen: return "diesen Bildschirm gibt es nicht";
    case DisplayConnectionError::Other: break;
  }
  return "unbekannter Fehler";
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// "die X-Anzeige :5 lässt sich nicht öffnen: <what its library said>"
std::string displayNotOpened(std::string_view what, const PlatformRefusal& refusal) {
  const std::string said =
      refusal.systemWords.empty() ? std::string(connectionErrorText(refusal.error)) : refusal.systemWords;
  return std::string(what) + " l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen: " + said;
}

std::string refusalText(const PlatformRefusal& refusal) {
  switch (refusal.kind) {
    case PlatformRefusal::Kind::PluginNotInstalled:
      return "das Qt-Plattform-Plugin \"" + refusal.platform + "\" ist nicht installiert (gesucht in " +
             joined(refusal.lookedIn) + ")";
    case PlatformRefusal::Kind::XDisplayRefused:
      if (refusal.display.empty()) return "DISPLAY ist nicht gesetzt";
      return displayNotOpened("die X-Anzeige " + refusal.display, refusal);
    case PlatformRefusal::Kind::WaylandDisplayRefused:
      // libwayland-client's own default, where WAYLAND_DISPLAY is not set.
      return displayNotOpened(
          "die Wayland-Anzeige " + (refusal.display.empty() ? std::string("wayland-0") : refusal.display), refusal);
    case PlatformRefusal::Kind::NoScreen: return "die Qt-Plattform " + refusal.platform + " hat keinen Bildschirm";
  }
  return {};
}

std::string whyUnavailable(const WindowUnavailable& found) {
  using Kind = WindowUnavailable::Kind;
  switch (found.kind) {
    case Kind::OwnFileUnknown: return "das Programm findet seine eigene Datei nicht (/proc/self/exe)";
    case Kind::ModuleNotInstalled:
      return "das Fenstermodul ist nicht installiert (" + found.systemWords + "; Debian-Paket kestrum-patch-qt)";
    case Kind::ModuleNotLoadable: return "das Fenstermodul l\xC3\xA4sst sich nicht laden: " + found.systemWords;
    case Kind::NotAWindowModule: return found.module + " ist kein Fenstermodul dieses Programms";
    case Kind::ModuleOfAnotherBuild:
      return found.module + " stammt aus einem anderen Build (" + found.foreignBuild + "; dieses Programm ist " +
             found.ownBuild + ")";
    case Kind::NoEntryPoint: return found.module + " hat keinen Einstiegspunkt " + found.entryPoint;
    case Kind::ModuleFailed:
      if (found.systemWords.empty()) return "das Fenstermodul hat kein Fenster gestartet";
      return "das Fenstermodul ist gescheitert: " + found.systemWords;
    case Kind::PlatformsRefused: {
      std::string text;
      for (const PlatformRefusal& refusal : found.refusals) text += (text.empty() ? "" : "; ") + refusalText(refusal);
      return text.empty() ? "keine Qt-Plattform zu versuchen" : text;
    }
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

std::string noWindowLine(const WindowUnavailable& found) { return noWindowLine(whyUnavailable(found)); }

std::string qtNotStartedLine(std::string_view qtWords) {
  return line("kein Fenster: Qt startet nicht (" + std::string(qtWords) + "); die Datei bleibt unver\xC3\xA4ndert");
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
