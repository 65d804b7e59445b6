// The Linux program's road to a window, as far as it is pure. The road has
// four stages, each handing the next what it takes, or why there is no
// window (Onward):
//   host/linux/window_road   finds the Surroundings: the displays named, whether
//                            each answers, the Qt platforms to try;
//   platformsToTry (here)    keeps the platforms whose display answers;
//   program/window_start     loads the window module from windowModulePath
//                            and checks that it is of this build;
//   window/qt/qt_module      opens the first platform it can and starts Qt.
// Why there is no window is said once, where the road ends, and flows
// unchanged to noWindowLine. Qt's platform keys and libxcb's error codes stay
// with the host and the module, which talk to them: here a platform is only
// where it shows, and what a library said is quoted as it came.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

// One Qt platform to try, as the host read it.
struct Platform {
  enum class Shows {
    OnX11,      // on the X display that DISPLAY names
    OnWayland,  // on the compositor that WAYLAND_DISPLAY names
    Elsewhere,  // on a screen of its own (vnc, eglfs, linuxfb): no display of ours
    Nowhere,    // where nobody can look (offscreen, minimal)
  };
  std::string name;  // as Qt takes it, options and all ("xcb:nograb")
  std::string key;   // its plugin's key ("xcb")
  Shows shows = Shows::Elsewhere;
  std::string display;  // the display it opens, as the environment names it
};

// What the host finds before any toolkit starts.
struct Surroundings {
  std::string display;         // DISPLAY, "" where unset
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  // Whether each took a connection when asked; a display on another host,
  // which cannot be asked cheaply, counts as answering.
  bool displayAnswers = false;
  bool waylandDisplayAnswers = false;
  // The user's choice of platforms as it stands in the environment
  // ("QT_QPA_PLATFORM=wayland;xcb"), "" where the user made none; then
  // `platforms` are the X11 one and the Wayland one, and only the first
  // whose display answers is tried: under X11 alone can the window place
  // itself, so X11 wins also in a Wayland session.
  std::string platformSetting;
  std::vector<Platform> platforms;  // in the order to try them
};

// One thing that stood in the way of a window, in the terms its line quotes.
struct Obstacle {
  enum class Kind {
    // The choice (platformsToTry).
    DisplaysSilent,        // about: the displays named that do not answer ("DISPLAY=:5")
    PlatformsShowNothing,  // about: the platform setting; needs: the displays its platforms
                           // lack, none where they draw where nobody can look
    // The program's loader.
    ModuleMissing,         // said: the loader's words; needs: the package that brings it
    ModuleUnusable,        // said: the system's words for the file there, or for the
                           // program's own file beside which it lies
    ModuleOfAnotherBuild,  // about: its file; said: its build; needs: this program's build
    // The module, once for each platform it tried.
    PluginMissing,          // about: the key; said: where Qt looks for plugins
    XDisplayRefused,        // about: the display; said: libxcb's or the X server's words
    WaylandDisplayRefused,  // about: the display; said: libwayland's or the system's words
    NoScreen,               // about: the key: Qt started on it and found no screen
    ModuleFailed,           // said: what the module failed with, where it said anything
  };
  Kind kind;
  std::string about;
  std::string said;
  std::string needs;
};

// Why there is no window: what stood in the way, in the order met. Nothing
// where no display was named at all: the terminal is what the user asked for.
using NoWindow = std::vector<Obstacle>;

// What a stage of the road hands on.
template <class Next>
using Onward = std::variant<Next, NoWindow>;

// Where a local X display listens, from DISPLAY as the X libraries read it:
// "[unix]:N[.S]" on the socket /tmp/.X11-unix/XN and, where the libraries
// fall back to TCP, on port 6000 + N of the loopback in both address
// families; "localhost:N[.S]" (as ssh's X forwarding sets it, which may
// listen on the IPv6 loopback only) on that port of both loopbacks;
// "127.0.0.1:N" and "[::1]:N" (or "::1:N") on the one they name. Nothing for
// a display on another host, or a name the libraries would not take.
struct LocalXDisplay {
  int number = 0;
  bool unixSocket = false;    // /tmp/.X11-unix/X<number>
  bool ipv4Loopback = false;  // 127.0.0.1, port 6000 + number
  bool ipv6Loopback = false;  // ::1, port 6000 + number
};
std::optional<LocalXDisplay> localXDisplay(std::string_view display);

// The platforms worth trying, in order: those whose display answers, or that
// need none, up to the first that draws where nobody can look (which alone
// means the terminal, as Qt would fall back to it). None: why, which is
// nothing where no display was named at all; a display that answers but is
// not the one the named platforms need is never said not to answer.
Onward<std::vector<Platform>> platformsToTry(const Surroundings& found);

// From the directory that holds the program: /usr/bin/kestrum-patch loads
// /usr/lib/kestrum-patch/modules/window-qt.so. One fixed place, so that the
// build tree and an installed tree both work and nothing on a search path or
// in the working directory can stand in for the module.
inline constexpr std::string_view kWindowModuleFromProgramDirectory = "../lib/kestrum-patch/modules/window-qt.so";

// The module's absolute path for the program's own absolute file name (as the
// kernel reports it, links resolved), or "" for a name that is not absolute.
// The ".." is resolved by the name alone, which is sound for such a name.
std::string windowModulePath(std::string_view programFile);

// The one line on standard error that says why the run goes to the terminal,
// in the program's words, the others' quoted as they came; "" where nothing
// stood in the way worth saying.
std::string noWindowLine(const NoWindow& why);

// Qt could not start its platform after all, once it had begun (a display
// gone between the module's check and Qt's start): the run ends there, with
// Qt's words, and nothing done.
std::string qtNotStartedLine(std::string_view qtWords);

}  // namespace core
