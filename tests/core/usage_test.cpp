// --help tells a script which status means what: each platform's usage must
// name every outcome with the status its run ends with, and nothing else.
#include "core/usage.h"

#include <gtest/gtest.h>

#include <string>

#include "core/outcome.h"

namespace {

TEST(Usage, NamesEachOutcomeWithItsExitStatus) {
  for (const std::string& usage : {core::linuxUsageText(), core::windowsUsageText()}) {
    std::size_t from = 0;
    for (const auto kind : {core::OutcomeKind::Switched, core::OutcomeKind::NotSwitched, core::OutcomeKind::NoSuchFile}) {
      const std::string line =
          "\n  " + std::to_string(core::terminalExitStatus(kind)) + "  " + core::outcomeWords(kind) + "\n";
      const std::size_t at = usage.find(line, from);
      ASSERT_NE(at, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << usage;
      from = at + 1;
    }
    EXPECT_EQ(usage.rfind("Aufruf: kestrum-patch [DATEI]\n", 0), 0U) << usage;
  }
}

}  // namespace
