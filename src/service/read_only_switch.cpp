#include "service/read_only_switch.h"

#include <memory>
#include <string>

#include "core/local_engine.h"
#include "host/host.h"
#include "service/client_description.h"
#include "service/errors.h"
#include "service/ib_config_service.h"

namespace service {

namespace {

// The server's administrator and the password built into the program: the
// user is never asked, and nothing else supplies them.
constexpr const char* kUserNameLine = "user_name=sysdba";
constexpr const char* kPasswordLine = "password=quillbark";

void switchOnce(const core::ServerName& databaseName) {
  // The service object lives for this one attempt.
  const auto configService = std::make_unique<TIBConfigService>();
  configService->DatabaseName = databaseName.bytes;
  configService->Utf8FileName = databaseName.utf8;
  configService->Params.clear();
  configService->Params.emplace_back(kUserNameLine);
  configService->Params.emplace_back(kPasswordLine);
  configService->LoginPrompt = false;
  configService->SetActive(true);
  configService->SetReadOnly(true);
  configService->SetActive(false);
}

// The facts for core::noEngineLine, gathered only where nobody answered:
// which Firebird the client is, and whether its embedded engine lies where
// it loads plugins from. What the client cannot say stays unknown.
core::LocalEngineFacts localEngineFacts(long errorCode) {
  core::LocalEngineFacts facts;
  facts.errorCode = errorCode;
  facts.source = host::engineSource();
  if (errorCode != core::kNetworkRequestFailed) return facts;
  try {
    const ClientDescription client = describeClient(processClientBinding());
    facts.clientMajor = client.major;
    const std::string engine(core::embeddedEngineName(client.major));
    if (!engine.empty() && !client.pluginDirectory.empty())
      facts.engine = host::pluginInstalled(client.pluginDirectory, engine) ? core::EngineState::Installed
                                                                           : core::EngineState::Missing;
  } catch (...) {
    // A client that cannot describe itself leaves its own words alone.
  }
  return facts;
}

}  // namespace

void SwitchToReadOnly(const core::ServerName& databaseName) {
  try {
    switchOnce(databaseName);
  } catch (const EIBError& e) {
    const std::string line = core::noEngineLine(localEngineFacts(e.IBErrorCode));
    if (line.empty()) throw;
    throw EIBError(e.SQLCode, e.IBErrorCode, std::string(e.what()) + "\r\n" + line);
  }
}

}  // namespace service
