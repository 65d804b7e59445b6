/*
 * Narrows the environment's platforms to those worth trying, words what stood in the way of a
 * window as one German line for standard error, and reads DISPLAY names and the program's path.
 * platformsToTry walks Surroundings.platforms in order. It keeps the platforms whose display
 * answers and notes those whose display does not. When none is kept, noDisplay says why. text
 * words each Obstacle, and noWindowLine joins them in the order they were met.
 */
#include "core/window_road.h"

#include <algorithm>

#include "core/line_prefix.h"

namespace core {

namespace {

using Shows = Platform::Shows;
using Kind = Obstacle::Kind;

// Only meaningful for OnX11 and OnWayland; any other value reads WAYLAND_DISPLAY.
bool named(const Surroundings& found, Shows shows) {
  return !(shows == Shows::OnX11 ? found.display : found.waylandDisplay).empty();
}

// Elsewhere needs no display of ours and so always counts as answering; Nowhere never answers, but
// platformsToTry stops at it before asking.
bool answers(const Surroundings& found, Shows shows) {
  if (shows == Shows::OnX11) return named(found, shows) && found.displayAnswers;
  if (shows == Shows::OnWayland) return named(found, shows) && found.waylandDisplayAnswers;
  return shows == Shows::Elsewhere;
}

// Separates items with ", ", with nothing before the first.
void append(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

// No platform's display answers: said about those of its displays that are
// named, or else, where any display is, about those that are not.
NoWindow noDisplay(const Surroundings& found, const std::vector<Shows>& needed) {
  // Silent named displays outrank unnamed ones: with DISPLAY=:0 silent and WAYLAND_DISPLAY unset,
  // only DisplaysSilent about "DISPLAY=:0" is returned.
  std::string silent;
  std::string unnamed;
  for (const Shows shows : {Shows::OnX11, Shows::OnWayland}) {
    if (std::find(needed.begin(), needed.end(), shows) == needed.end()) continue;
    const std::string setting = shows == Shows::OnX11 ? "DISPLAY" : "WAYLAND_DISPLAY";
    if (!named(found, shows))
      append(unnamed, setting);
    else
      append(silent, setting + "=" + (shows == Shows::OnX11 ? found.display : found.waylandDisplay));
  }
  if (!silent.empty()) return {{Kind::DisplaysSilent, silent, {}, {}}};
  // Neither display is named, so the list is empty and noWindowLine prints nothing.
  if (!named(found, Shows::OnX11) && !named(found, Shows::OnWayland)) return {};
  // Some display is named, but not one the needed platforms use: a setting asking for Wayland
  // alone while only DISPLAY is set gives needs "WAYLAND_DISPLAY".
  return {{Kind::PlatformsShowNothing, found.platformSetting, {}, unnamed}};
}

std::string text(const Obstacle& o) {
  // The literal is split because a hex escape would otherwise take in the hex-digit letters that
  // follow it.
  const std::string notOpened = " l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen: ";
  switch (o.kind) {
    case Kind::DisplaysSilent: return "keine genannte Anzeige antwortet (" + o.about + ")";
    case Kind::PlatformsShowNothing:
      // An empty needs means the platforms draw where nobody can look, not that they lack a
      // display.
      if (o.needs.empty()) return o.about + " zeigt auf keinem Bildschirm";
      return "die Plattformen in " + o.about + " haben keine Anzeige (nicht gesetzt: " + o.needs + ")";
    case Kind::ModuleMissing:
      // The Debian package is named only where needs holds one.
      return "das Fenstermodul ist nicht installiert (" + o.said + (o.needs.empty() ? "" : "; Debian-Paket " + o.needs) +
             ")";
    case Kind::ModuleUnusable: return "das Fenstermodul l\xC3\xA4sst sich nicht laden: " + o.said;
    case Kind::ModuleOfAnotherBuild:
      return o.about + " stammt aus einem anderen Build (" + o.said + "; dieses Programm ist " + o.needs + ")";
    case Kind::PluginMissing:
      return "das Qt-Plattform-Plugin \"" + o.about + "\" ist nicht installiert (gesucht in " + o.said + ")";
    case Kind::XDisplayRefused: return "die X-Anzeige " + o.about + notOpened + o.said;
    case Kind::WaylandDisplayRefused: return "die Wayland-Anzeige " + o.about + notOpened + o.said;
    case Kind::NoScreen: return "die Qt-Plattform " + o.about + " hat keinen Bildschirm";
    case Kind::ModuleFailed:
      return o.said.empty() ? "das Fenstermodul hat kein Fenster gestartet" : "das Fenstermodul ist gescheitert: " + o.said;
  }
  // Reached only for a value outside the enumeration.
  return {};
}

// "/a/b" -> "/a", "/a" -> "/", "/" -> "/".
std::string_view parentOf(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string_view::npos ? "/" : path.substr(0, slash);
}

}  // namespace

// Splits at the last colon, so "[::1]:2" keeps the host's own colons. Example: "localhost:10.0"
// gives number 10 on both loopbacks and no socket.
std::optional<LocalXDisplay> localXDisplay(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));  // the screen does not change the server
  // At most five digits keeps stoi within int; ":" alone, ":x" and "host" all give nothing.
  if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int n = std::stoi(std::string(number));
  // An empty host or "unix" means the socket first and, for the TCP fallback, both loopbacks.
  if (host.empty() || host == "unix") return LocalXDisplay{n, true, true, true};
  if (host == "localhost") return LocalXDisplay{n, false, true, true};
  if (host == "127.0.0.1") return LocalXDisplay{n, false, true, false};
  if (host == "::1" || host == "[::1]") return LocalXDisplay{n, false, false, true};
  return std::nullopt;
}

// Example: with no platformSetting, a silent X display and an answering Wayland one, X11 is noted
// as needed and Wayland alone is returned.
Onward<std::vector<Platform>> platformsToTry(const Surroundings& found) {
  std::vector<Platform> live;
  std::vector<Shows> needed;
  for (const Platform& platform : found.platforms) {
    // A Nowhere platform with nothing live before it means the terminal outright; after a live one
    // it only ends the list and is never tried.
    if (platform.shows == Shows::Nowhere) {
      if (live.empty()) return NoWindow{{Kind::PlatformsShowNothing, found.platformSetting, {}, {}}};
      break;
    }
    if (!answers(found, platform.shows)) {
      needed.push_back(platform.shows);
      continue;
    }
    live.push_back(platform);
    // Without the user's setting only the first platform whose display answers is kept.
    if (found.platformSetting.empty()) break;
  }
  if (live.empty()) return noDisplay(found, needed);
  return live;
}

std::string windowModulePath(std::string_view programFile) {
  if (programFile.empty() || programFile.front() != '/' || programFile.back() == '/') return {};
  // Two parents reach the prefix: /usr/bin/kestrum-patch gives /usr, and /kestrum-patch gives "/",
  // which already ends in a slash, so the result is /lib/kestrum-patch/modules/window-qt.so.
  std::string prefix(parentOf(parentOf(programFile)));
  return prefix + (prefix.back() == '/' ? "" : "/") + "lib/kestrum-patch/modules/window-qt.so";
}

std::string noWindowLine(const NoWindow& why) {
  std::string reasons;
  // Obstacles join with "; " in the order met.
  for (const Obstacle& obstacle : why) reasons += (reasons.empty() ? "" : "; ") + text(obstacle);
  // An empty list leaves nothing worth saying, so no line is written.
  if (reasons.empty()) return {};
  return ownLine("kein Fenster: " + reasons + "; der Bericht folgt auf der Standardausgabe");
}

std::string qtNotStartedLine(std::string_view qtWords) {
  return ownLine("kein Fenster: Qt startet nicht (" + std::string(qtWords) + "); die Datei bleibt unver\xC3\xA4ndert");
}

}  // namespace core
