// What the bound client library says of itself: which Firebird it is and
// where it loads its plugins from (the embedded engine among them). Asked
// through Firebird's object interface, which clients from Firebird 3 on have.
#pragma once
#include <string>

#include "service/client_binding.h"

namespace service {

struct ClientDescription {
  unsigned major = 0;           // the client's Firebird version; 0 where it does not say
  unsigned minor = 0;
  std::string pluginDirectory;  // UTF-8; "" where the client does not say
};

// Empty for a client without the object interface. Every call goes through
// the binding's gate, so a fault inside one throws as ClientBinding::call says.
ClientDescription describeClient(ClientBinding& binding);

}  // namespace service
