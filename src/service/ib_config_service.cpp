#include "service/ib_config_service.h"

#include "core/service_buffers.h"
#include "service/errors.h"

namespace service {

TIBConfigService::TIBConfigService() : TIBConfigService(processClientBinding()) {}

TIBConfigService::TIBConfigService(ClientBinding& binding) : TIBCustomService(binding) {}

void TIBConfigService::SetReadOnly(bool value) {
  // The request goes to the library with whatever handle the component holds:
  // a component that is not connected gets the library's own refusal.
  try {
    startRequest_ = core::buildAccessModeRequest(DatabaseName, value);
  } catch (const core::EncodingError& e) {
    throw EIBClientError(e.what());
  }
  sendStartRequest();
}

}  // namespace service
