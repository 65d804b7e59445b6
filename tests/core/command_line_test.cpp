#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "code_pages.h"
#include "command_line_cases.h"

namespace {

using testdata::SplitCase;

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, Tokens) {
  const SplitCase& t = GetParam();
  const core::LeadByteSet leadBytes = t.cp932 ? testdata::cp932LeadBytes() : core::LeadByteSet{};
  EXPECT_EQ(core::splitCommandLine(t.text, leadBytes), t.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::ValuesIn(testdata::splitCases()),
    testdata::ByNameField{});

}  // namespace

namespace {

// POSIX: the caller's argument vector, an empty argument dropped as an empty
// token is on Windows, so that `kestrum-patch "" /srv/a.fdb` has one argument.
TEST(ArgumentTokens, EmptyArgumentsAreDropped) {
  const char* argv[] = {"kestrum-patch", "", "/srv/a b.fdb", ""};
  EXPECT_EQ(core::argumentTokens(4, argv), (std::vector<std::string>{"kestrum-patch", "/srv/a b.fdb"}));
  EXPECT_EQ(core::argumentTokens(0, argv), std::vector<std::string>{});
}

}  // namespace
