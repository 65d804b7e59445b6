#include "core/window_road.h"

#include <utility>

#include "core/line_prefix.h"

namespace core {

namespace {

using Shows = Platform::Shows;
using Kind = Obstacle::Kind;

bool named(const Surroundings& found, Shows shows) {
  return !(shows == Shows::OnX11 ? found.display : found.waylandDisplay).empty();
}

bool answers(const Surroundings& found, Shows shows) {
  switch (shows) {
    case Shows::OnX11: return named(found, shows) && found.displayAnswers;
    case Shows::OnWayland: return named(found, shows) && found.waylandDisplayAnswers;
    case Shows::Elsewhere: return true;
    case Shows::Nowhere: break;
  }
  return false;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// No platform has a display that answers, though these are the displays they
// need: worth a line only where some display was named at all, and then
// about the displays that were named, or else about those that were not.
NoWindow noDisplay(const Surroundings& found, const std::vector<Shows>& needed) {
  std::vector<std::string> silent;
  std::vector<std::string> unnamed;
  for (const Shows shows : {Shows::OnX11, Shows::OnWayland}) {
    bool isNeeded = false;
    for (const Shows need : needed) isNeeded = isNeeded || need == shows;
    const bool x = shows == Shows::OnX11;
    if (!isNeeded) continue;
    if (named(found, shows))
      silent.push_back(x ? "DISPLAY=" + found.display : "WAYLAND_DISPLAY=" + found.waylandDisplay);
    else
      unnamed.emplace_back(x ? "DISPLAY" : "WAYLAND_DISPLAY");
  }
  if (!silent.empty()) return {{Kind::DisplaysSilent, joined(silent), {}, {}}};
  if (named(found, Shows::OnX11) || named(found, Shows::OnWayland))
    return {{Kind::PlatformsShowNothing, found.platformSetting, {}, joined(unnamed)}};
  return {};
}

std::string text(const Obstacle& obstacle) {
  const std::string& about = obstacle.about;
  const std::string& said = obstacle.said;
  switch (obstacle.kind) {
    case Kind::DisplaysSilent: return "keine genannte Anzeige antwortet (" + about + ")";
    case Kind::PlatformsShowNothing:
      if (obstacle.needs.empty()) return about + " zeigt auf keinem Bildschirm";
      return "die Plattformen in " + about + " haben keine Anzeige (nicht gesetzt: " + obstacle.needs + ")";
    case Kind::ModuleMissing:
      return "das Fenstermodul ist nicht installiert (" + said +
             (obstacle.needs.empty() ? "" : "; Debian-Paket " + obstacle.needs) + ")";
    case Kind::ModuleUnusable: return "das Fenstermodul l\xC3\xA4sst sich nicht laden: " + said;
    case Kind::ModuleOfAnotherBuild:
      return about + " stammt aus einem anderen Build (" + said + "; dieses Programm ist " + obstacle.needs + ")";
    case Kind::PluginMissing:
      return "das Qt-Plattform-Plugin \"" + about + "\" ist nicht installiert (gesucht in " + said + ")";
    case Kind::XDisplayRefused: return "die X-Anzeige " + about + " l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen: " + said;
    case Kind::WaylandDisplayRefused:
      return "die Wayland-Anzeige " + about + " l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen: " + said;
    case Kind::NoScreen: return "die Qt-Plattform " + about + " hat keinen Bildschirm";
    case Kind::ModuleFailed:
      if (said.empty()) return "das Fenstermodul hat kein Fenster gestartet";
      return "das Fenstermodul ist gescheitert: " + said;
  }
  return {};
}

// "/a/b" -> "/a", "/a" -> "/", "/" -> "/".
std::string_view parentOf(std::string_view directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  const std::size_t slash = directory.rfind('/');
  if (slash == 0 || slash == std::string_view::npos) return "/";
  return directory.substr(0, slash);
}

}  // namespace

std::optional<LocalXDisplay> localXDisplay(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = display.substr(0, colon);
  std::string_view rest = display.substr(colon + 1);
  rest = rest.substr(0, rest.find('.'));  // the screen does not change the server
  if (rest.empty() || rest.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (host.empty() || host == "unix") return LocalXDisplay{number, true, true, true};
  if (host == "localhost") return LocalXDisplay{number, false, true, true};
  if (host == "127.0.0.1") return LocalXDisplay{number, false, true, false};
  if (host == "::1" || host == "[::1]") return LocalXDisplay{number, false, false, true};
  return std::nullopt;
}

Onward<std::vector<Platform>> platformsToTry(const Surroundings& found) {
  std::vector<Platform> live;
  std::vector<Shows> needed;
  for (const Platform& platform : found.platforms) {
    if (platform.shows == Shows::Nowhere) {
      if (live.empty()) return NoWindow{{Kind::PlatformsShowNothing, found.platformSetting, {}, {}}};
      break;
    }
    if (!answers(found, platform.shows)) {
      needed.push_back(platform.shows);
    } else {
      live.push_back(platform);
      if (found.platformSetting.empty()) break;
    }
  }
  if (live.empty()) return noDisplay(found, needed);
  return live;
}

std::string windowModulePath(std::string_view programFile) {
  if (programFile.empty() || programFile.front() != '/' || programFile.back() == '/') return {};
  std::string_view rest = kWindowModuleFromProgramDirectory;
  std::string_view base = parentOf(programFile);
  while (rest.substr(0, 3) == "../") {
    base = parentOf(base);
    rest.remove_prefix(3);
  }
  std::string path(base);
  if (path.back() != '/') path += '/';
  return path += rest;
}

std::string noWindowLine(const NoWindow& why) {
  if (why.empty()) return {};
  std::string reason;
  for (const Obstacle& obstacle : why) reason += (reason.empty() ? "" : "; ") + text(obstacle);
  return ownLine("kein Fenster: " + reason + "; der Bericht folgt auf der Standardausgabe");
}

std::string qtNotStartedLine(std::string_view qtWords) {
  return ownLine("kein Fenster: Qt startet nicht (" + std::string(qtWords) + "); die Datei bleibt unver\xC3\xA4ndert");
}

}  // namespace core
