#include "core/local_engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"

namespace {

using core::EngineSource;
using core::EngineState;

struct EngineNameCase {
  std::string name;
  unsigned major;
  std::string expected;
};

using testdata::PrintTo;

class EmbeddedEngineNameTest : public ::testing::TestWithParam<EngineNameCase> {};

TEST_P(EmbeddedEngineNameTest, Names) { EXPECT_EQ(core::embeddedEngineName(GetParam().major), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, EmbeddedEngineNameTest,
                         ::testing::Values(EngineNameCase{"firebird_3", 3, "Engine12"},
                                           EngineNameCase{"firebird_4", 4, "Engine13"},
                                           EngineNameCase{"firebird_5", 5, "Engine13"},
                                           // A client that does not say, one before plugins, one not yet known.
                                           EngineNameCase{"unknown", 0, ""}, EngineNameCase{"firebird_2", 2, ""},
                                           EngineNameCase{"firebird_6", 6, ""}),
                         testdata::ByNameField{});

struct LineCase {
  std::string name;
  core::LocalEngineFacts facts;
  std::string expected;
};

class NoEngineLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(NoEngineLineTest, Words) { EXPECT_EQ(core::noEngineLine(GetParam().facts), GetParam().expected); }

constexpr long kNetwork = core::kNetworkRequestFailed;
// isc_login: a server that answered and refused the login.
constexpr long kLogin = 335544472;
// isc_io_error: an engine that answered about the file.
constexpr long kIoError = 335544344;

const std::string kNobody =
    "kein Firebird-Server antwortet auf diesem Rechner, und keine eingebettete Firebird-Engine ist installiert";

INSTANTIATE_TEST_SUITE_P(
    Cases, NoEngineLineTest,
    ::testing::Values(
        // Nobody answered: the package of the client's own Firebird.
        LineCase{"debian_12", {kNetwork, 3, EngineState::Missing, EngineSource::DebianPackage},
                 kNobody + "; unter Debian bringt sie das Paket firebird3.0-server-core mit"},
        LineCase{"debian_13", {kNetwork, 4, EngineState::Missing, EngineSource::DebianPackage},
                 kNobody + "; unter Debian bringt sie das Paket firebird4.0-server-core mit"},
        LineCase{"windows", {kNetwork, 4, EngineState::Missing, EngineSource::FirebirdInstallation},
                 kNobody + "; Firebird installieren oder den Dienst des installierten Firebird-Servers starten"},
        // An engine is there, or nobody can tell: the client's words alone
        // (a stopped server named in the client's own configuration).
        LineCase{"engine_installed", {kNetwork, 4, EngineState::Installed, EngineSource::DebianPackage}, ""},
        LineCase{"engine_unknown", {kNetwork, 4, EngineState::Unknown, EngineSource::DebianPackage}, ""},
        LineCase{"windows_engine_unknown", {kNetwork, 0, EngineState::Unknown, EngineSource::FirebirdInstallation},
                 ""},
        LineCase{"version_unknown", {kNetwork, 0, EngineState::Missing, EngineSource::DebianPackage}, ""},
        // Someone answered: a server that refused the login, an engine that
        // could not open the file, keep their own words.
        LineCase{"server_refused_login", {kLogin, 4, EngineState::Missing, EngineSource::DebianPackage}, ""},
        LineCase{"windows_server_refused_login",
                 {kLogin, 3, EngineState::Missing, EngineSource::FirebirdInstallation}, ""},
        LineCase{"engine_answered", {kIoError, 3, EngineState::Installed, EngineSource::DebianPackage}, ""}),
    testdata::ByNameField{});

}  // namespace
