// The Linux program's road to a window, as far as it is pure. Four stages,
// each handing the next what it takes, or why there is no window (Onward):
//   host/linux/window_road  finds the Surroundings;
//   platformsToTry          keeps the platforms worth trying;
//   program/main_linux      loads the window module beside the program;
//   window/qt/qt_module     opens the first platform it can and starts Qt.
// Why there is no window is said once, by the stage where the road ends, and
// flows unchanged to noWindowLine. Qt's platform keys and the X library's
// error codes stay with the host and the module, which talk to them: here a
// platform is only where it shows, and what a library said is quoted as it
// came.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

struct Platform {
  enum class Shows {
    OnX11,      // the X display that DISPLAY names
    OnWayland,  // the compositor that WAYLAND_DISPLAY names
    Elsewhere,  // a screen of its own (a remote viewer, a framebuffer): no display of ours
    Nowhere,    // into memory, where nobody can look
  };
  std::string name;  // as Qt takes it, options and all
  std::string key;   // its plugin's
  Shows shows = Shows::Elsewhere;
  std::string display;  // the one it opens, as the environment names it
};

struct Surroundings {
  std::string display;         // DISPLAY, "" where unset
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  // Took a connection when asked; one on another host counts as answering.
  bool displayAnswers = false;
  bool waylandDisplayAnswers = false;
  // The user's choice as the environment sets it, name and value, or "":
  // then `platforms` are X11's and Wayland's, and only the first whose
  // display answers is tried; under X11 alone can the window place itself.
  std::string platformSetting;
  std::vector<Platform> platforms;
};

struct Obstacle {
  enum class Kind {
    DisplaysSilent,         // about: the displays named that do not answer
    PlatformsShowNothing,   // about: the setting; needs: the displays its platforms
                            // lack, none where they draw where nobody can look
    ModuleMissing,          // said: the loader's words; needs: the package that brings it
    ModuleUnusable,         // said: the system's words for the file there, or the program's
    ModuleOfAnotherBuild,   // about: the file; said: its build; needs: the program's
    PluginMissing,          // about: the key; said: where Qt looks for plugins
    XDisplayRefused,        // about: the display; said: the X library's or the server's words
    WaylandDisplayRefused,  // about: the display; said: libwayland's or the system's words
    NoScreen,               // about: the key of a platform Qt started on without a screen
    ModuleFailed,           // said: what the module failed with, if anything
  };
  Kind kind;
  std::string about;
  std::string said;
  std::string needs;
};

// What stood in the way, in the order met (the module meets one for each
// platform it tries). Nothing where no display was named at all: the
// terminal is then what the user asked for, and nothing is said.
using NoWindow = std::vector<Obstacle>;

template <class Next>
using Onward = std::variant<Next, NoWindow>;

// Where a local X display listens, as the X libraries read DISPLAY:
// "[unix]:N[.S]" on /tmp/.X11-unix/XN and port 6000 + N of both loopbacks,
// "localhost:N" (ssh's forwarding, perhaps on ::1 alone) on both loopbacks,
// "127.0.0.1:N", "[::1]:N" and "::1:N" on the one named. Nothing for another
// host, or a name the libraries would not take.
struct LocalXDisplay {
  int number = 0;
  bool unixSocket = false;
  bool ipv4Loopback = false;
  bool ipv6Loopback = false;
};
std::optional<LocalXDisplay> localXDisplay(std::string_view display);

// Those whose display answers, or that need none, up to the first that draws
// where nobody can look: that one alone means the terminal, as Qt would fall
// back to it. A display that answers is never said not to.
Onward<std::vector<Platform>> platformsToTry(const Surroundings& found);

// The module at its one place, <prefix>/lib/kestrum-patch/modules beside
// <prefix>/bin, for the program's absolute file name as the kernel reports it;
// "" for any other name: no search path or working directory can stand in.
std::string windowModulePath(std::string_view programFile);

// The one line on standard error, or "" where nothing is worth saying.
std::string noWindowLine(const NoWindow& why);

// Qt could not start its platform after all (a display gone between the
// module's check and Qt's start): the run ends there, nothing done.
std::string qtNotStartedLine(std::string_view qtWords);

}  // namespace core
