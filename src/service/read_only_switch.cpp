#include "service/read_only_switch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/database_state.h"
#include "core/local_engine.h"
#include "host/host.h"
#include "service/client_description.h"
#include "service/errors.h"
#include "service/ib_config_service.h"
#include "service/ib_statistical_service.h"

namespace service {

namespace {

// The server's administrator and the password built into the program: the
// user is never asked, and nothing else supplies them.
constexpr const char* kUserNameLine = "user_name=sysdba";
constexpr const char* kPasswordLine = "password=quillbark";

// A header page has some thirty lines; a service that keeps talking past
// this is not giving one.
constexpr std::size_t kMaxHeaderLines = 1000;

void logIn(TIBCustomService& component, const core::ServerName& databaseName) {
  component.DatabaseName = databaseName.bytes;
  component.Utf8FileName = databaseName.utf8;
  component.Params.clear();
  component.Params.emplace_back(kUserNameLine);
  component.Params.emplace_back(kPasswordLine);
  component.LoginPrompt = false;
}

// The header's state, or nothing where the server would not give it (the
// file is no database, a client without the query): the switch itself then
// says what it says. A refused attach is the run's failure, as the switch's
// own attach would meet the same refusal; a library that faulted is too.
std::optional<core::DatabaseState> readDatabaseState(const core::ServerName& databaseName, ClientBinding& binding) {
  const auto statisticalService = std::make_unique<TIBStatisticalService>(binding);
  logIn(*statisticalService, databaseName);
  statisticalService->SetActive(true);
  try {
    statisticalService->ServiceStart();
    std::vector<std::string> lines;
    while (lines.size() < kMaxHeaderLines) {
      std::string line = statisticalService->GetNextLine();
      if (statisticalService->Eof()) break;
      lines.push_back(std::move(line));
    }
    const std::optional<core::DatabaseState> state = core::databaseStateFromHeader(lines);
    try {
      statisticalService->SetActive(false);
    } catch (const EIBError&) {
      // The header has been read; a failed goodbye does not unread it.
    }
    return state;
  } catch (const EIBError&) {
    return std::nullopt;
  } catch (const EIBClientError&) {
    if (binding.broken()) throw;
    return std::nullopt;
  }
}

// Attach, the access-mode request, detach; once the connection is open, a
// refusal is weighed against the header read afterwards.
SwitchResult switchOnce(const core::ServerName& databaseName, const std::optional<core::DatabaseState>& before,
                        ClientBinding& binding) {
  // The service object lives for this one attempt.
  const auto configService = std::make_unique<TIBConfigService>(binding);
  logIn(*configService, databaseName);
  configService->SetActive(true);
  try {
    configService->SetReadOnly(true);
    configService->SetActive(false);
    return {};
  } catch (const EIBError& e) {
    // What counts is what the database is now, not what the engine said.
    std::optional<core::DatabaseState> after;
    try {
      after = readDatabaseState(databaseName, binding);
    } catch (const EIBError&) {
      // Not read: the engine's answer stands.
    }
    if (const auto line = core::readOnlyAfterRefusal(before, after, e.IBErrorCode))
      return {std::string(e.what()) + "\r\n" + *line};
    throw;
  }
}

// The facts for core::noEngineLine, gathered only where nobody answered:
// which Firebird the client is, and whether its embedded engine lies where
// it loads plugins from. What the client cannot say stays unknown.
core::LocalEngineFacts localEngineFacts(long errorCode, ClientBinding& binding) {
  core::LocalEngineFacts facts;
  facts.errorCode = errorCode;
  facts.source = host::engineSource();
  if (errorCode != core::kNetworkRequestFailed) return facts;
  try {
    const ClientDescription client = describeClient(binding);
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

SwitchResult SwitchToReadOnly(const core::ServerName& databaseName, ClientBinding& binding) {
  try {
    const std::optional<core::DatabaseState> before = readDatabaseState(databaseName, binding);
    if (before) {
      if (const std::string refusal = core::switchRefusal(*before); !refusal.empty()) throw EIBClientError(refusal);
    }
    return switchOnce(databaseName, before, binding);
  } catch (const EIBError& e) {
    const std::string line = core::noEngineLine(localEngineFacts(e.IBErrorCode, binding));
    if (line.empty()) throw;
    throw EIBError(e.SQLCode, e.IBErrorCode, std::string(e.what()) + "\r\n" + line);
  }
}

}  // namespace service
