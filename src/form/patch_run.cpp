#include "form/patch_run.h"

#include "form/caught_message.h"
#include "host/absolute_path.h"
#include "host/host.h"
#include "host/server_name.h"
#include "service/read_only_switch.h"

namespace form {

Outcome PatchRun(const std::string& targetPath) {
  if (!host::passesExistenceTest(targetPath)) return {targetPath, OutcomeKind::NoSuchFile, {}};
  try {
    // A server resolves a relative name against its own working directory,
    // not this program's, and would switch some other file or none.
    const auto result = service::SwitchToReadOnly(host::serverName(host::absolutePath(targetPath)));
    return {targetPath, OutcomeKind::Switched, result.warning};
  } catch (...) {
    return {targetPath, OutcomeKind::NotSwitched, caughtMessage()};
  }
}

}  // namespace form
