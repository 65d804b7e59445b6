// TIBConfigService: the configuration-service component. Talks to the
// server's service manager through the bound client library; every failed
// step raises.
#pragma once
#include "service/ib_custom_service.h"

namespace service {

class TIBConfigService : public TIBCustomService {
 public:
  // Made with no owner. Binds the process's client library on first use;
  // throws if it cannot.
  TIBConfigService();
  explicit TIBConfigService(ClientBinding& binding);

  // The access-mode request: read-only when true, read-write when false.
  void SetReadOnly(bool value);
};

}  // namespace service
