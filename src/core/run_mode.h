// How a run of the Linux program meets its user, decided from what it was
// given before anything starts: a window or the terminal, a request for
// information instead of a run, and the character type the client library
// converts paths with.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class Presentation {
  Window,    // a display can be opened: the window shows the outcome
  Terminal,  // none can: the report on standard output, the outcome as exit status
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

// A window needs an X server or a Wayland compositor that answers, unless the
// user chose a Qt platform that draws without one (offscreen, vnc, ...). A
// DISPLAY left behind by a closed session counts as none.
Presentation choosePresentation(const DisplayEnvironment& found);

// Where a local X display listens, from DISPLAY as the X libraries read it:
// "[unix]:N[.S]" on the socket /tmp/.X11-unix/XN (and on TCP port 6000 + N
// of the loopback, where the libraries fall back to it), "localhost:N[.S]"
// (as ssh's X forwarding sets it) on that port only. Nothing for a display
// on another host, or a name the libraries would not take.
struct LocalXDisplay {
  int number = 0;
  bool unixSocket = false;  // also try /tmp/.X11-unix/X<number>
};
std::optional<LocalXDisplay> localXDisplay(std::string_view display);

enum class InformationRequest { None, Help, Version };

// "--help" or "--version" as the one argument (tokens: the program's name
// first). A file of that name is reached as "./--help".
InformationRequest informationRequest(const std::vector<std::string>& tokens);

struct LocaleEnvironment {
  std::string lcAll;    // LC_ALL
  std::string lcCtype;  // LC_CTYPE
  std::string lang;     // LANG
};

// The character-type locale to put in LC_CTYPE, or nothing to keep the
// environment: where the user set no locale at all, the C locale would make
// every byte above 127 in a path untranslatable; then UTF-8, as current tool
// chains take the plain C locale to mean. A locale the user set is kept.
std::optional<std::string> characterTypeLocaleToSet(const LocaleEnvironment& found);

inline constexpr std::string_view kUtf8CharacterType = "C.UTF-8";

}  // namespace core
