// TIBConfigService: the configuration-service component. Talks to the
// server's service manager through the bound client library; every failed
// step raises.
#pragma once
#include <string>
#include <vector>

#include "service/client_api.h"
#include "service/client_binding.h"

namespace service {

enum class TProtocol { TCP, SPX, NamedPipe, Local };

class TIBConfigService {
 public:
  // Made with no owner. Binds the process's client library on first use;
  // throws if it cannot.
  TIBConfigService();
  explicit TIBConfigService(ClientBinding& binding);
  ~TIBConfigService();
  TIBConfigService(const TIBConfigService&) = delete;
  TIBConfigService& operator=(const TIBConfigService&) = delete;

  std::string DatabaseName;
  // DatabaseName is UTF-8, not the client's code page: the attach says so.
  bool Utf8FileName = false;
  std::vector<std::string> Params;
  bool LoginPrompt = true;
  // Only Local is served (the service name "service_mgr", whatever ServerName
  // holds): the program asks the local server alone, and an attach with any
  // other protocol is refused before anything is sent.
  TProtocol Protocol = TProtocol::Local;
  std::string ServerName;

  bool Active() const { return handle_ != 0; }
  void SetActive(bool value);  // true: attach; false: detach

  // The access-mode request: read-only when true, read-write when false.
  void SetReadOnly(bool value);

 private:
  void attach();
  void detach();
  [[noreturn]] void raiseFromStatus();

  ClientBinding& binding_;
  const ClientApi& api_;
  isc_svc_handle handle_ = 0;
  std::string startRequest_;
};

}  // namespace service
