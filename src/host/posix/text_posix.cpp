// On Linux the local 8-bit encoding is UTF-8 (Qt 6 takes it so whatever the
// locale says), so the program's own words pass unchanged.
#include "host/text.h"

namespace host {

std::string localText(std::string_view utf8) { return std::string(utf8); }

}  // namespace host
