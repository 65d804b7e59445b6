/*
 * On POSIX, passes the path's bytes on unchanged, with false as the second field.
 */
#include "host/server_name.h"

namespace host {

core::ServerName serverName(const std::string& path) { return {path, false}; }

}  // namespace host
