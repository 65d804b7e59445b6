// The read-only switch as the program makes it: one configuration-service
// component for one attempt, logged in to the local server's service manager
// as the administrator, with the password that is a constant of the program.
#pragma once
#include "core/server_name.h"

namespace service {

// Attach, the access-mode request for read-only, detach. Returns when the
// server accepted every step; throws what a step raised. The component is
// released whatever happened, which closes a connection a failed step left.
// Where nobody answered (no server, and no embedded engine where the client
// loads its plugins), the client's error carries one more line that says
// what brings an engine (core::noEngineLine).
void SwitchToReadOnly(const core::ServerName& databaseName);

}  // namespace service
