#include "form/patch_run.h"

#include <memory>

#include "core/colors.h"
#include "form/caught_message.h"
#include "host/absolute_path.h"
#include "host/host.h"
#include "service/ib_config_service.h"

namespace form {

namespace {
constexpr const char* kSuccessSuffix = " korrigiert";
constexpr const char* kFailureSuffix = " NICHT KORRIGIERT";
}  // namespace

OutcomeReport PatchRun(const std::string& targetPath, window::Label& label1, window::Form& window) {
  if (!host::fileExists(targetPath)) return {targetPath, Outcome::NoSuchFile, {}};
  OutcomeReport report{targetPath, Outcome::Switched, {}};

  // The service object lives for this one attempt; releasing it closes a
  // connection that a failed step left open.
  std::unique_ptr<service::TIBConfigService> configService;
  try {
    configService = std::make_unique<service::TIBConfigService>(nullptr);
    // A server resolves a relative name against its own working directory,
    // not this program's, and would switch some other file or none.
    configService->DatabaseName = host::absolutePath(targetPath);
    configService->Params.clear();
    configService->Params.emplace_back("user_name=sysdba");
    configService->Params.emplace_back("password=quillbark");
    configService->LoginPrompt = false;
    configService->SetActive(true);
    configService->SetReadOnly(true);
    configService->SetActive(false);
    // The label first: the window turns green only once everything else went through.
    label1.setCaption(label1.caption() + kSuccessSuffix);
    window.setColor(core::clGreen);
  } catch (...) {
    report = {targetPath, Outcome::NotSwitched, caughtMessage()};
    window.setColor(core::clRed);
    label1.setCaption(label1.caption() + kFailureSuffix);
  }
  configService.reset();
  return report;
}

}  // namespace form
