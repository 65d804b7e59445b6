// What stood between the Linux program and the window it was to show, as the
// program's module loader and the window module found it: facts only, with
// the system's and the libraries' own words where they have any. The line
// that says it is worded in core/error_lines.
#pragma once
#include <string>
#include <vector>

namespace core {

// How a display's connection failed where its library said nothing itself
// (libxcb's error codes).
enum class DisplayConnectionError {
  Refused,                // the connection failed or was refused
  ExtensionNotSupported,
  OutOfMemory,
  RequestTooLong,
  UnreadableDisplayName,
  NoSuchScreen,
  Other,
};

// One Qt platform tried and not opened.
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
  std::string display;      // "" where the environment names none
  std::string systemWords;  // what the library or the system said
  DisplayConnectionError error = DisplayConnectionError::Other;  // where it said nothing
};

struct WindowUnavailable {
  enum class Kind {
    OwnFileUnknown,        // /proc/self/exe could not be read
    ModuleNotInstalled,    // the loader found no file: `systemWords`
    ModuleNotLoadable,     // the loader's `systemWords`
    NotAWindowModule,      // `module` carries no build identity
    ModuleOfAnotherBuild,  // `foreignBuild` against `ownBuild`
    NoEntryPoint,          // `module` lacks `entryPoint`
    ModuleFailed,          // the module gave no toolkit: `systemWords`, if any
    PlatformsRefused,      // every candidate platform was refused: `refusals`
  };
  Kind kind = Kind::ModuleFailed;
  std::string module;  // the module's path
  std::string systemWords;
  std::string foreignBuild;
  std::string ownBuild;
  std::string entryPoint;
  std::vector<PlatformRefusal> refusals;
};

}  // namespace core
