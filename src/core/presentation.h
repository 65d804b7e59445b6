// How a run meets its user: in a window, or without one. The Linux program
// decides it from the displays it finds, the Windows program from the window
// station it runs on and from which of its two programs was started.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class Presentation {
  Window,    // someone can see a window: the window shows the outcome
  Terminal,  // nobody can: the report on standard output, the outcome as exit status
};

struct DisplayEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string qpaPlatform;     // QT_QPA_PLATFORM: the user's choice of Qt platform
  // Whether the display took a connection when asked; true where it could
  // not be asked cheaply (a display on another host).
  bool displayAnswers = true;
  bool waylandDisplayAnswers = true;
};

// Where a Qt platform draws, by its key: the one place that knows which
// display a platform needs.
enum class PlatformDisplay {
  X11,         // xcb: the X display that DISPLAY names
  Wayland,     // wayland and its kinds (wayland-egl, ...): the compositor of WAYLAND_DISPLAY
  OwnScreen,   // any other (vnc, eglfs, linuxfb, ...): shows somewhere without a display of ours
  NoOneLooks,  // offscreen, minimal: draws where nobody can look
};
PlatformDisplay platformDisplay(std::string_view platformKey);

// How a display's connection failed where its library said nothing itself
// (libxcb's error codes).
enum class DisplayConnectionError {
  Refused,  // the connection failed or was refused
  ExtensionNotSupported,
  OutOfMemory,
  RequestTooLong,
  UnreadableDisplayName,
  NoSuchScreen,
  Other,
};

// One Qt platform that the window module tried and could not open.
struct PlatformRefusal {
  enum class Kind {
    PluginNotInstalled,  // no plugin with its key in any of `lookedIn`
    XDisplayRefused,     // `display`, `systemWords` or `error`
    WaylandDisplayRefused,
    NoScreen,  // Qt started on it and found no screen (linuxfb without a framebuffer)
  };
  Kind kind = Kind::PluginNotInstalled;
  std::string platform;  // its key, as tried ("xcb", "wayland-egl")
  std::vector<std::string> lookedIn;
  std::string display;      // as the environment names it
  std::string systemWords;  // what the library or the system said
  DisplayConnectionError error = DisplayConnectionError::Other;  // where it said nothing
};

// Why a run shows no window: one report along the one road a window is
// sought. The choice below fills it before any toolkit starts; where it
// chose a window, the program's module loader and then the window module
// fill it with what stood in the way. Facts only, with the system's and the
// libraries' own words; core/no_window_lines words it.
struct NoWindow {
  enum class Kind {
    // The choice, from the displays found.
    NothingNamed,           // no display at all: the terminal is what the user asked for, nothing to say
    DisplayDoesNotAnswer,   // the displays the platforms could use are named, and none answers: `displays`
    PlatformShowsNoScreen,  // QT_QPA_PLATFORM draws where nobody can look (offscreen, minimal)
    // The platforms QT_QPA_PLATFORM names need a display that is not named,
    // though another one is (wayland alone beside an X display): `displays`.
    NamedPlatformsHaveNoDisplay,
    // The module, found by the program beside its own file.
    OwnFileUnknown,        // /proc/self/exe could not be read
    ModuleNotInstalled,    // the loader found no file: `systemWords`
    ModuleNotLoadable,     // the loader's `systemWords`
    NotAWindowModule,      // `module` carries no build identity
    ModuleOfAnotherBuild,  // `foreignBuild` against `ownBuild`
    NoEntryPoint,          // `module` lacks `entryPoint`
    // The module's start.
    ModuleFailed,      // it gave no toolkit: `systemWords`, if any
    PlatformsRefused,  // every candidate platform was refused: `refusals`
  };
  Kind kind = Kind::NothingNamed;
  // The displays the reason speaks of, X11 before Wayland.
  std::vector<PlatformDisplay> displays;
  std::string module;   // the module's path
  std::string package;  // the package that brings it, where the build names one
  std::string systemWords;
  std::string foreignBuild;
  std::string ownBuild;
  std::string entryPoint;
  std::vector<PlatformRefusal> refusals;
};

struct PresentationChoice {
  Presentation presentation = Presentation::Terminal;
  // For a window: the Qt platforms to try, in this order, each as Qt takes
  // it (a name with ':'-separated options); the first that opens is used.
  std::vector<std::string> platforms;
  NoWindow why;  // for the terminal only
};

// The key of a Qt platform entry: options follow it after ':' ("xcb:nograb").
std::string_view platformKey(std::string_view entry);

// A window needs a display that answers and a Qt platform that can use it.
// A platform the user named is taken as Qt takes it, a ';'-separated list
// tried in order: a candidate where the display it needs (platformDisplay)
// answers, or where it needs none; offscreen and minimal end the list (the
// terminal, where no candidate came before).
// Without one: X11 where an X display answers, also in a Wayland session
// (only there can the window place itself), Wayland where only a compositor
// answers. A DISPLAY left behind by a closed session counts as none.
PresentationChoice choosePresentation(const DisplayEnvironment& found);

// Windows' window program: the windowless run where its window station is
// not visible (services, scheduled tasks without a logged-on user, remote
// shells), as a window there would wait for an "OK" that nobody can press.
// Its console companion (kestrum-patch.com) always makes the windowless run.
Presentation chooseWindowsPresentation(bool windowStationVisible);

}  // namespace core
