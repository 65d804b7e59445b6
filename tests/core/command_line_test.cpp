#include "core/command_line.h"
#include "core/target_path.h"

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
// token is on Windows, so that `kestrum-patch "" /srv/a.fdb` has one argument;
// but the program's name is kept even when a launcher left it empty, so that
// the first argument is never taken for it.
struct ArgumentCase {
  const char* name;
  std::vector<const char*> argv;
  std::vector<std::string> tokens;
  std::string target;
};

using testdata::PrintTo;

class ArgumentTokensTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentTokensTest, ProgramNameThenNonEmptyArguments) {
  const ArgumentCase& c = GetParam();
  const std::vector<std::string> tokens = core::argumentTokens(static_cast<int>(c.argv.size()), c.argv.data());
  EXPECT_EQ(tokens, c.tokens);
  EXPECT_EQ(core::chooseTarget(tokens).path, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentTokensTest,
    ::testing::Values(
        ArgumentCase{"EmptyArgumentsDropped", {"kestrum-patch", "", "/srv/a b.fdb", ""},
                     {"kestrum-patch", "/srv/a b.fdb"}, "/srv/a b.fdb"},
        ArgumentCase{"NoArgumentVector", {}, {}, "Kestrum.DAT"},
        ArgumentCase{"EmptyProgramNameOneArgument", {"", "a.fdb"}, {"", "a.fdb"}, "a.fdb"},
        ArgumentCase{"EmptyProgramNameTwoArguments", {"", "a.fdb", "b.fdb"}, {"", "a.fdb", "b.fdb"}, "Kestrum.DAT"},
        ArgumentCase{"EmptyProgramNameOnly", {""}, {""}, "Kestrum.DAT"}),
    testdata::ByNameField{});

}  // namespace
