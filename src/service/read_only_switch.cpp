#include "service/read_only_switch.h"

#include <memory>

#include "service/ib_config_service.h"

namespace service {

namespace {

// The server's administrator and the password built into the program: the
// user is never asked, and nothing else supplies them.
constexpr const char* kUserNameLine = "user_name=sysdba";
constexpr const char* kPasswordLine = "password=quillbark";

}  // namespace

void SwitchToReadOnly(const core::ServerName& databaseName) {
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

}  // namespace service
