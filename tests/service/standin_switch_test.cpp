// The read-only switch as the program makes it (SwitchToReadOnly) against the
// stand-in client library: the header read before it, the switch, and the
// header read after a refusal, call by call and byte for byte, for the
// states a header can show and the calls that can fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/read_only_switch.h"
#include "standin_fixture.h"
#include "support/case_name.h"

namespace standin_tests {
namespace {

using testdata::PrintTo;

const std::string kName = "/srv/db/base.fdb";
const std::string kStatsLine = "start 0b6a1000" + hex(kName) + "6c04000000";
const std::string kSwitchLine = "start 086a1000" + hex(kName) + "0d27";
const std::string kQueryLine = "query 3e";

// A header read that the stand-in answers: the heading, the Attributes line
// and the end of the output, each one query.
std::vector<std::string> headerRead() {
  return {kAttachLine, kStatsLine, kQueryLine, kQueryLine, kQueryLine, "detach"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

enum class Ends { Switched, Warned, Refused };

struct SwitchCase {
  const char* name;
  const char* attributes;  // KP_STANDIN_ATTRIBUTES, nullptr for none
  const char* fail;        // KP_STANDIN_FAIL
  const char* fault;       // KP_STANDIN_FAULT
  long code;               // KP_STANDIN_CODE where something fails
  Ends ends;
  std::string words;  // in the warning or the error
  std::vector<std::string> calls;
};

class SwitchTest : public StandIn, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, CallsAndOutcome) {
  const SwitchCase& c = GetParam();
  if (c.attributes != nullptr) setEnv("KP_STANDIN_ATTRIBUTES", c.attributes);
  if (c.fail != nullptr) setEnv("KP_STANDIN_FAIL", c.fail);
  if (c.fault != nullptr) setEnv("KP_STANDIN_FAULT", c.fault);
  setEnv("KP_STANDIN_CODE", std::to_string(c.code));
  setEnv("KP_STANDIN_TEXTS", "the engine's words");

  Ends ended = Ends::Refused;
  std::string words;
  try {
    const service::SwitchResult result = service::SwitchToReadOnly({kName, false}, *binding_);
    ended = result.warning.empty() ? Ends::Switched : Ends::Warned;
    words = result.warning;
  } catch (const std::exception& e) {
    words = e.what();
  }
  EXPECT_EQ(ended, c.ends) << words;
  EXPECT_NE(words.find(c.words), std::string::npos) << words;
  EXPECT_EQ(calls(), c.calls);
}

constexpr long kIoError = 335544344;
constexpr long kReadOnlyDatabase = 335544765;

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchTest,
    ::testing::Values(
        SwitchCase{"Writable", "force write", nullptr, nullptr, kIoError, Ends::Switched, "",
                   headerRead() + std::vector<std::string>{kAttachLine, kSwitchLine, "detach"}},
        // Nothing in the output to read a state from: the switch as ever.
        SwitchCase{"NoHeaderInTheOutput", nullptr, nullptr, nullptr, kIoError, Ends::Switched, "",
                   {kAttachLine, kStatsLine, kQueryLine, "detach", kAttachLine, kSwitchLine, "detach"}},
        SwitchCase{"AlreadyReadOnly", "force write, read only", nullptr, nullptr, kIoError, Ends::Switched, "",
                   headerRead() + std::vector<std::string>{kAttachLine, kSwitchLine, "detach"}},
        // nbackup holds the database: no switch is asked for.
        SwitchCase{"BackupLock", "force write, backup lock", nullptr, nullptr, kIoError, Ends::Refused,
                   "nach nbackup -N", headerRead()},
        SwitchCase{"BackupMerge", "force write, backup merge", nullptr, nullptr, kIoError, Ends::Refused,
                   "backup merge", headerRead()},
        // The engine refuses after marking the database read-only (a shadow).
        SwitchCase{"RefusedButReadOnly", "force write|force write, read only", "start", nullptr, kReadOnlyDatabase,
                   Ends::Warned, "the engine's words\r\ndie Datenbank ist trotzdem schreibgesch\xC3\xBCtzt",
                   headerRead() + std::vector<std::string>{kAttachLine, kSwitchLine} + headerRead()},
        SwitchCase{"RefusedAndWritable", "force write", "start", nullptr, kIoError, Ends::Refused,
                   "the engine's words",
                   headerRead() + std::vector<std::string>{kAttachLine, kSwitchLine} + headerRead()},
        // The switch went through and only the detach failed: read-only.
        SwitchCase{"DetachRefusedAfterTheSwitch", "force write|force write, read only", "detach", nullptr, kIoError,
                   Ends::Warned, "the engine's words\r\ndie Datenbank ist trotzdem",
                   std::vector<std::string>{kAttachLine, kStatsLine, kQueryLine, kQueryLine, kQueryLine, "detach",
                                            kAttachLine, kSwitchLine, "detach", kAttachLine, kStatsLine, kQueryLine,
                                            kQueryLine, kQueryLine, "detach"}},
        // A header that cannot be read leaves the switch as it would be.
        SwitchCase{"StatisticsRefused", "force write, backup lock", "stats", nullptr, kIoError, Ends::Switched, "",
                   {kAttachLine, kStatsLine, kAttachLine, kSwitchLine, "detach"}},
        SwitchCase{"QueryRefused", "force write, backup lock", "query", nullptr, kIoError, Ends::Switched, "",
                   {kAttachLine, kStatsLine, kQueryLine, kAttachLine, kSwitchLine, "detach"}},
        // A refused login is refused once, with the server's words.
        SwitchCase{"AttachRefused", "force write", "attach", nullptr, kIoError, Ends::Refused, "the engine's words",
                   {kAttachLine}},
        // A library that faults in the header read is not called again.
        SwitchCase{"FaultInTheQuery", "force write", nullptr, "query", kIoError, Ends::Refused, "isc_service_query",
                   {kAttachLine, kStatsLine, kQueryLine}}),
    testdata::ByNameField{});

}  // namespace
}  // namespace standin_tests
