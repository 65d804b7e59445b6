/*
 * Maps a client's Firebird major version to its embedded engine plugin, and words the one extra
 * line for a failed network request when no engine is installed.
 */
#include "core/local_engine.h"

namespace core {

std::string_view embeddedEngineName(unsigned clientMajor) {
  switch (clientMajor) {
    case 3: return "Engine12";
    case 4:
    case 5: return "Engine13";
    // Any other major, 0 included, gets an empty view.
    default: return {};
  }
}

std::string noEngineLine(const LocalEngineFacts& facts) {
  if (facts.errorCode != kNetworkRequestFailed || facts.engine != EngineState::Missing) return {};
  std::string line = "kein Firebird-Server antwortet auf diesem Rechner, und keine eingebettete Firebird-Engine ist installiert";
  switch (facts.source) {
    case EngineSource::DebianPackage:
      // Debian names the engine's package after the client's own Firebird:
      // another one's engine is never loaded.
      if (facts.clientMajor == 0) return {};
      // With clientMajor 4 on Debian, the line ends by naming firebird4.0-server-core.
      return line + "; unter Debian bringt sie das Paket firebird" + std::to_string(facts.clientMajor) +
             ".0-server-core mit";
    case EngineSource::FirebirdInstallation:
      return line + "; Firebird installieren oder den Dienst des installierten Firebird-Servers starten";
  }
  // Reached only for an EngineSource value outside the two listed.
  return {};
}

}  // namespace core
