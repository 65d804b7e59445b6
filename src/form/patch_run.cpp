#include "form/patch_run.h"

#include <memory>

#include "form/caught_message.h"
#include "host/absolute_path.h"
#include "host/host.h"
#include "host/server_name.h"
#include "service/ib_config_service.h"

namespace form {

namespace {

// The label's suffix and the window's colour, in the order the user should
// meet them: after a success the window turns green only once the label says
// so; after a failure the window turns red first.
void showOutcome(OutcomeKind kind, window::Label& label1, window::Form& window) {
  const auto color = windowColor(kind);
  if (kind != OutcomeKind::Switched && color) window.setColor(*color);
  label1.setCaption(label1.caption() + labelSuffix(kind));
  if (kind == OutcomeKind::Switched && color) window.setColor(*color);
}

}  // namespace

Outcome PatchRun(const std::string& targetPath, window::Label& label1, window::Form& window) {
  if (!host::passesExistenceTest(targetPath)) return {targetPath, OutcomeKind::NoSuchFile, {}};
  Outcome outcome{targetPath, OutcomeKind::Switched, {}};

  // The service object lives for this one attempt; releasing it closes a
  // connection that a failed step left open.
  std::unique_ptr<service::TIBConfigService> configService;
  try {
    configService = std::make_unique<service::TIBConfigService>(nullptr);
    // A server resolves a relative name against its own working directory,
    // not this program's, and would switch some other file or none.
    const core::ServerName name = host::serverName(host::absolutePath(targetPath));
    configService->DatabaseName = name.bytes;
    configService->Utf8FileName = name.utf8;
    configService->Params.clear();
    configService->Params.emplace_back("user_name=sysdba");
    configService->Params.emplace_back("password=quillbark");
    configService->LoginPrompt = false;
    configService->SetActive(true);
    configService->SetReadOnly(true);
    configService->SetActive(false);
    showOutcome(outcome.kind, label1, window);
  } catch (...) {
    outcome = {targetPath, OutcomeKind::NotSwitched, caughtMessage()};
    showOutcome(outcome.kind, label1, window);
  }
  configService.reset();
  return outcome;
}

}  // namespace form
