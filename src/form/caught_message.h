#pragma once
#include <string>

namespace form {

// The message of the exception being handled, in UTF-8 (host/text.h):
// the server's error keeps the server's bytes; any other exception carries
// the program's own words in UTF-8, which are converted; an exception of no
// standard type gets a short text of the program's own. Call it only inside a
// catch handler.
std::string caughtMessage();

}  // namespace form
