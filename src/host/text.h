// Text encodings.
//
// Every text inside the program is UTF-8, on both platforms: its own words
// (written in UTF-8 in the source), the paths it is given, the server's
// messages and the system's. Conversions happen only at the edges, where
// the outside world speaks something else: the Windows host and window talk
// UTF-16 with the system, and the client library's texts are converted here
// as they arrive. A path keeps the name the user gave, character for
// character: on Linux its bytes, on Windows its UTF-16 units (core/unicode.h).
#pragma once
#include <string>

namespace host {

// A text that the client library wrote (its error messages), in UTF-8. On
// Linux the library writes in the program's UTF-8 character type and the
// bytes stay as they are. On Windows it writes in the ANSI code page, unless
// the text already is UTF-8 (a name that was sent in UTF-8 comes back so).
std::string textFromClientLibrary(std::string bytes);

}  // namespace host
