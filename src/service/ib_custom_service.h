// TIBCustomService: what every service component shares. The settings of the
// connection to the server's service manager, the connection itself, held in
// a service handle, and the start request sent on it. Every failed step
// raises. The components (TIBConfigService, TIBStatisticalService) add the
// requests they make.
#pragma once
#include <string>
#include <vector>

#include "service/client_api.h"
#include "service/client_binding.h"

namespace service {

enum class TProtocol { TCP, SPX, NamedPipe, Local };

class TIBCustomService {
 public:
  TIBCustomService(const TIBCustomService&) = delete;
  TIBCustomService& operator=(const TIBCustomService&) = delete;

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

 protected:
  // Made with no owner. Binds the library on first use; throws if it cannot.
  explicit TIBCustomService(ClientBinding& binding);
  // Releasing a component that is still connected detaches first.
  ~TIBCustomService();

  // Sends startRequest_ on the connection as it stands, and empties it
  // whatever the outcome. A failed start leaves no connection (the handle
  // dropped, no detach sent) and raises.
  void sendStartRequest();

  // Raises the error made from the status of the call that just failed: its
  // SQL code, its error code and the library's texts for it.
  [[noreturn]] void raiseFromStatus();

  ClientBinding& binding_;
  const ClientApi& api_;
  isc_svc_handle handle_ = 0;
  std::string startRequest_;

 private:
  void attach();
  void detach();
};

// The client library writes the outcome of each call here; one per thread,
// as the library's calls block the thread that makes them.
StatusVector& threadStatusVector();

}  // namespace service
