// Whether anything on this machine could answer the local service manager,
// and the words for when nothing could. Where no embedded engine is
// installed, the client asks a server at "localhost", and with none
// running it says no more than that a network request failed: the reason
// then gets one line of the program's own that says what brings an engine.
// The host and the client library gather the facts; the words are chosen here.
#pragma once
#include <string>
#include <string_view>

namespace core {

// The client's error code for a network request that failed
// (isc_network_error), the first one it reports then.
inline constexpr long kNetworkRequestFailed = 335544721;

// The embedded engine's plugin that a Firebird client of this major version
// loads: Engine12 for Firebird 3, Engine13 for 4 and 5; "" for any other.
std::string_view embeddedEngineName(unsigned clientMajor);

// The embedded engine where the client loads its plugins from.
enum class EngineState { Unknown, Installed, Missing };

// What brings an engine on this platform.
enum class EngineSource {
  DebianPackage,          // firebird<major>.0-server-core, for the client's own Firebird
  FirebirdInstallation,   // Windows: an installation of Firebird, or its server's service
};

struct LocalEngineFacts {
  long errorCode = 0;        // the failed call's first error code
  unsigned clientMajor = 0;  // the client library's Firebird version; 0 where it does not say
  EngineState engine = EngineState::Unknown;
  EngineSource source = EngineSource::DebianPackage;
};

// The line for a reason where the network request failed and the client's
// embedded engine is known to be missing: neither answers a server on this
// machine nor is an engine installed, and what brings one. "" in every other
// case, so that a server's own refusal keeps its words alone.
std::string noEngineLine(const LocalEngineFacts& facts);

}  // namespace core
