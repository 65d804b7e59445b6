#include "core/no_window_lines.h"

#include <vector>

#include "core/line_prefix.h"

namespace core {

namespace {

std::string noWindowLine(std::string_view why) {
  return ownLine("kein Fenster: " + std::string(why) + "; der Bericht folgt auf der Standardausgabe");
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
      std::vector<std::string> silent;
      for (const PlatformDisplay display : choice.displays)
        silent.push_back(display == PlatformDisplay::X11 ? "DISPLAY=" + found.display
                                                         : "WAYLAND_DISPLAY=" + found.waylandDisplay);
      return noWindowLine("keine genannte Anzeige antwortet (" + joined(silent) + ")");
    }
    case NoWindowReason::NamedPlatformsHaveNoDisplay: {
      std::vector<std::string> unnamed;
      for (const PlatformDisplay display : choice.displays)
        unnamed.push_back(display == PlatformDisplay::X11 ? "DISPLAY" : "WAYLAND_DISPLAY");
      return noWindowLine("die Plattformen in QT_QPA_PLATFORM=" + found.qpaPlatform +
                          " haben keine Anzeige (nicht gesetzt: " + joined(unnamed) + ")");
    }
  }
  return {};
}

std::string noWindowLine(const WindowUnavailable& found) { return noWindowLine(whyUnavailable(found)); }

std::string qtNotStartedLine(std::string_view qtWords) {
  return ownLine("kein Fenster: Qt startet nicht (" + std::string(qtWords) + "); die Datei bleibt unver\xC3\xA4ndert");
}

}  // namespace core
