// The read-only switch as the program makes it: one configuration-service
// component for one attempt, logged in to the local server's service manager
// as the administrator, with the password that is a constant of the program;
// around it, the database's header page read through the same service
// manager (the server reads the file, the program never opens it).
#pragma once
#include <string>

#include "core/server_name.h"
#include "service/client_binding.h"

namespace service {

struct SwitchResult {
  // Where the engine refused the switch and the header read afterwards says
  // read-only all the same: the engine's words and the line that says so
  // (core::readOnlyAfterRefusal); "" after a switch the engine accepted.
  std::string warning;
};

// Reads the header first: a database that nbackup holds (a file-copy backup
// running, or merging) is not switched, as the backup could not end then
// (core::switchRefusal). Then attach, the access-mode request for read-only,
// detach. Returns when the server accepted every step, or when it refused a
// step after the attach but the header read afterwards says read-only;
// otherwise throws what a step raised. A header that cannot be read leaves
// the switch as it would be without it; a refused login is refused once.
// Each component is released whatever happened, which closes a connection a
// failed step left. Where nobody answered (no server, and no embedded engine
// where the client loads its plugins), the client's error carries one more
// line that says what brings an engine (core::noEngineLine).
// The binding is the process's client library, or a test's.
SwitchResult SwitchToReadOnly(const core::ServerName& databaseName, ClientBinding& binding = processClientBinding());

}  // namespace service
