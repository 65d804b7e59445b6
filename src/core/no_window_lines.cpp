/*
 * Builds the single standard-error line for a run that showed no window, from a NoWindow report
 * and the display variables found. Each reason is wrapped between a fixed "kein Fenster" lead and
 * the note that the report follows on standard output. Refused platforms are worded one by one by
 * refusalText and joined with semicolons. X11 and Wayland refusals use fixed words for the
 * connection error when the library gave none. qtNotStartedLine stands apart, with its own ending.
 */
#include "core/no_window_lines.h"

#include <vector>

#include "core/line_prefix.h"

namespace core {

namespace {

// A private overload that takes only the reason; the public overload below tells it apart by its
// two arguments.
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
  // Other, and any value outside the enum, share these fallback words.
  return "unbekannter Fehler";
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  // {"a","b"} gives "a, b"; an empty list gives "".
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// "die X-Anzeige :5 lässt sich nicht öffnen: <what its library said>"
std::string displayNotOpened(std::string_view what, const PlatformRefusal& refusal) {
  // The library's own words take precedence; the error enum's fixed text is used only when they
  // are empty.
  const std::string said =
      refusal.systemWords.empty() ? std::string(connectionErrorText(refusal.error)) : refusal.systemWords;
  // The literal is split so that the hex escape ends before the following "f", which C++ would
  // otherwise read as one more hex digit.
  return std::string(what) + " l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen: " + said;
}

std::string refusalText(const PlatformRefusal& refusal) {
  switch (refusal.kind) {
    case PlatformRefusal::Kind::PluginNotInstalled:
      return "das Qt-Plattform-Plugin \"" + refusal.platform + "\" ist nicht installiert (gesucht in " +
             joined(refusal.lookedIn) + ")";
    case PlatformRefusal::Kind::XDisplayRefused: return displayNotOpened("die X-Anzeige " + refusal.display, refusal);
    case PlatformRefusal::Kind::WaylandDisplayRefused:
      return displayNotOpened("die Wayland-Anzeige " + refusal.display, refusal);
    case PlatformRefusal::Kind::NoScreen: return "die Qt-Plattform " + refusal.platform + " hat keinen Bildschirm";
  }
  // Reached only for a Kind value outside the four listed.
  return {};
}

// Names the displays a reason speaks of, as the environment set them.
std::vector<std::string> displaySettings(const NoWindow& why, const DisplayEnvironment& found, bool withValues) {
  std::vector<std::string> settings;
  // One entry is made per display in the report, in the report's order; any value other than X11
  // is named WAYLAND_DISPLAY.
  for (const PlatformDisplay display : why.displays) {
    const bool x = display == PlatformDisplay::X11;
    std::string setting = x ? "DISPLAY" : "WAYLAND_DISPLAY";
    // With values, X11 with DISPLAY ":0" gives "DISPLAY=:0"; without values only the variable's
    // name is given, as for unset ones.
    if (withValues) setting += "=" + (x ? found.display : found.waylandDisplay);
    settings.push_back(std::move(setting));
  }
  return settings;
}

}  // namespace

std::string noWindowLine(const NoWindow& why, const DisplayEnvironment& found) {
  using Kind = NoWindow::Kind;
  switch (why.kind) {
    // NothingNamed gives "", so the caller prints nothing.
    case Kind::NothingNamed: return {};
    case Kind::PlatformShowsNoScreen:
      return noWindowLine("QT_QPA_PLATFORM=" + found.qpaPlatform + " zeigt auf keinem Bildschirm");
    case Kind::DisplayDoesNotAnswer:
      return noWindowLine("keine genannte Anzeige antwortet (" + joined(displaySettings(why, found, true)) + ")");
    case Kind::NamedPlatformsHaveNoDisplay:
      return noWindowLine("die Plattformen in QT_QPA_PLATFORM=" + found.qpaPlatform +
                          " haben keine Anzeige (nicht gesetzt: " + joined(displaySettings(why, found, false)) + ")");
    case Kind::OwnFileUnknown:
      return noWindowLine("das Programm findet seine eigene Datei nicht (/proc/self/exe)");
    case Kind::ModuleNotInstalled:
      return noWindowLine("das Fenstermodul ist nicht installiert (" + why.systemWords +
                          (why.package.empty() ? std::string() : "; Debian-Paket " + why.package) + ")");
    case Kind::ModuleNotLoadable:
      return noWindowLine("das Fenstermodul l\xC3\xA4sst sich nicht laden: " + why.systemWords);
    case Kind::NotAWindowModule: return noWindowLine(why.module + " ist kein Fenstermodul dieses Programms");
    case Kind::ModuleOfAnotherBuild:
      return noWindowLine(why.module + " stammt aus einem anderen Build (" + why.foreignBuild +
                          "; dieses Programm ist " + why.ownBuild + ")");
    case Kind::NoEntryPoint: return noWindowLine(why.module + " hat keinen Einstiegspunkt " + why.entryPoint);
    case Kind::ModuleFailed:
      // Empty system words get a fixed sentence in their place.
      if (why.systemWords.empty()) return noWindowLine("das Fenstermodul hat kein Fenster gestartet");
      return noWindowLine("das Fenstermodul ist gescheitert: " + why.systemWords);
    case Kind::PlatformsRefused: {
      std::string text;
      // Refusals are joined with "; " inside the one line; an empty list leaves the reason empty.
      for (const PlatformRefusal& refusal : why.refusals) text += (text.empty() ? "" : "; ") + refusalText(refusal);
      return noWindowLine(text);
    }
  }
  // Reached only for a Kind value outside the listed cases.
  return {};
}

std::string qtNotStartedLine(std::string_view qtWords) {
  // Unlike noWindowLine, this ends by saying that the file stays unchanged, not that the report
  // follows on standard output.
  return ownLine("kein Fenster: Qt startet nicht (" + std::string(qtWords) + "); die Datei bleibt unver\xC3\xA4ndert");
}

}  // namespace core
