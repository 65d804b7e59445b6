// The database's name as the server is to get it: the host finds out whether
// the client's code page holds the name, core/server_name decides.
#pragma once
#include <string>

#include "core/server_name.h"

namespace host {

// Linux: the bytes as given; the client library reads them in the program's
// UTF-8 character type. Windows: the ANSI code page's bytes where the name
// converts to them without loss, otherwise UTF-8. Throws core::EncodingError
// for a name that cannot be sent exactly.
core::ServerName serverName(const std::string& path);

}  // namespace host
