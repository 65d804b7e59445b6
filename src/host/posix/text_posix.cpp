// The program's character type is UTF-8 wherever the user set none
// (host/posix/character_type), and the client library writes in it.
#include "host/text.h"

namespace host {

std::string textFromClientLibrary(std::string bytes) { return bytes; }

}  // namespace host
