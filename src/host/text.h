// Text encodings.
//
// The program's own words (German messages, labels' suffixes, the report's
// words) are written in UTF-8 in the source: that is the one encoding of the
// program's own texts.
//
// Everything that meets the outside world is "local text": the system's 8-bit
// encoding (the ANSI code page on Windows; on Linux UTF-8, which is what Qt 6
// takes as the local 8-bit encoding). Paths and the server's messages arrive
// as local text and keep their bytes. The window layer, the outcome report,
// the record line, the clipboard and the error boxes all take local text.
//
// So own words become local text exactly where they join a local text or
// leave for the window: through localText(). An exception's message follows
// the same rule: the server's error (service::EIBError) carries the server's
// own bytes; every other exception, the window backends' included, carries
// the program's own words in UTF-8 (see form/caught_message.h).
#pragma once
#include <string>
#include <string_view>

namespace host {

// The program's own words (UTF-8) in the local 8-bit encoding. A character
// the local code page cannot show becomes the code page's default character.
std::string localText(std::string_view utf8);

}  // namespace host
