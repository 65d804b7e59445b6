// How a run of the Linux program meets its user, decided from what it was
// given before anything starts: a window or the terminal, a request for
// information instead of a run, and the character type the client library
// converts paths with.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/presentation.h"

namespace core {

struct DisplayEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string qpaPlatform;     // QT_QPA_PLATFORM: the user's choice of Qt platform
  std::string sessionType;     // XDG_SESSION_TYPE
  // Whether the display took a connection when asked; true where it could
  // not be asked cheaply (a display on another host).
  bool displayAnswers = true;
  bool waylandDisplayAnswers = true;
};

// Why a run goes to the terminal, for the one line that says so.
enum class NoWindowReason {
  NothingNamed,           // no display at all: the terminal is what the user asked for, nothing to say
  DisplayDoesNotAnswer,   // one is named, but none of those the platform could use answers
  PlatformShowsNoScreen,  // QT_QPA_PLATFORM draws where nobody can look (offscreen, minimal)
};

struct PresentationChoice {
  Presentation presentation = Presentation::Terminal;
  // The value to put in QT_QPA_PLATFORM before Qt starts; "" leaves the
  // environment as it is (and always so when the user named a platform).
  std::string qpaPlatform;
  NoWindowReason reason = NoWindowReason::NothingNamed;  // for the terminal only
};

// A window needs a display that answers and a Qt platform that can use it.
// A platform the user named is taken as Qt takes it, a ';'-separated list
// tried in order: xcb needs a live X display, wayland* a live compositor,
// offscreen and minimal draw where nobody can look and mean the terminal,
// any other (vnc, eglfs, linuxfb, ...) shows somewhere and means a window.
// Without one: X11 where an X display answers, also in a Wayland session
// (only there can the window place itself), Wayland where only a compositor
// answers. A DISPLAY left behind by a closed session counts as none.
PresentationChoice choosePresentation(const DisplayEnvironment& found);

// The line on standard error that says why the run went to the terminal, or
// "" where nothing needs saying.
std::string noWindowLine(const PresentationChoice& choice, const DisplayEnvironment& found);

// The same line where a window was to be started and could not be (the
// window module, the platform plugin, a display that refuses): `why` in the
// system's words.
std::string noWindowLine(std::string_view why);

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

enum class InformationRequest { None, Help, Version };

// Which spellings ask for information: "--help" and "--version" everywhere;
// Windows' own "/?" as well, where no file name can be "?".
enum class InformationSwitches { Posix, Windows };

// "--help" or "--version" as the one argument (tokens: the program's name
// first). A file of that name is reached as "./--help" (".\--help").
InformationRequest informationRequest(const std::vector<std::string>& tokens,
                                      InformationSwitches switches = InformationSwitches::Posix);

struct LocaleEnvironment {
  std::string lcAll;    // LC_ALL
  std::string lcCtype;  // LC_CTYPE
  std::string lang;     // LANG
  // Whether the character-type locale these name can be loaded on this
  // system (setlocale(LC_CTYPE, "") succeeded).
  bool namedLocaleLoads = true;
};

// The character-type locale to use, or nothing to keep the environment's.
// Where the user set no locale at all, the C locale would make every byte
// above 127 in a path untranslatable; then UTF-8, as current tool chains take
// the plain C locale to mean. Where the user named a UTF-8 locale this system
// lacks (LANG=de_DE.UTF-8 passed on by ssh to a minimal host), the process
// would fall back to C all the same, against the user's evident wish: then
// C.UTF-8 too. Any other locale the user set is kept, also a missing one.
std::optional<std::string> characterTypeLocaleToSet(const LocaleEnvironment& found);

inline constexpr std::string_view kUtf8CharacterType = "C.UTF-8";

}  // namespace core
