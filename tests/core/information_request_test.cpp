// --help, --version and Windows' /? as the one argument.
#include "core/information_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

struct InformationCase {
  std::string name;
  std::vector<std::string> tokens;
  core::InformationRequest expected;
};

using testdata::PrintTo;

class Information : public ::testing::TestWithParam<InformationCase> {};

TEST_P(Information, OnlyAsTheOneArgument) {
  EXPECT_EQ(core::informationRequest(GetParam().tokens), GetParam().expected);
  // Windows reads the same spellings the same way.
  EXPECT_EQ(core::informationRequest(GetParam().tokens, core::InformationSwitches::Windows), GetParam().expected);
}

// "/?" asks for help on Windows only; on Linux it names a file in the folder "/".
TEST(Information, SlashQuestionMarkIsHelpOnWindowsOnly) {
  const std::vector<std::string> tokens{"kestrum-patch", "/?"};
  EXPECT_EQ(core::informationRequest(tokens, core::InformationSwitches::Windows), core::InformationRequest::Help);
  EXPECT_EQ(core::informationRequest(tokens), core::InformationRequest::None);
  EXPECT_EQ(core::informationRequest({"kestrum-patch", "/?", "x.fdb"}, core::InformationSwitches::Windows),
            core::InformationRequest::None);
}


INSTANTIATE_TEST_SUITE_P(
    Cases, Information,
    ::testing::Values(
        InformationCase{"help", {"kestrum-patch", "--help"}, core::InformationRequest::Help},
        InformationCase{"version", {"kestrum-patch", "--version"}, core::InformationRequest::Version},
        InformationCase{"no_argument", {"kestrum-patch"}, core::InformationRequest::None},
        InformationCase{"a_file_of_that_name", {"kestrum-patch", "./--help"}, core::InformationRequest::None},
        // Two arguments: the program works on its default file, as for any two.
        InformationCase{"with_a_second_argument", {"kestrum-patch", "--help", "x.fdb"},
                        core::InformationRequest::None},
        InformationCase{"short_form_is_a_file", {"kestrum-patch", "-h"}, core::InformationRequest::None}),
    testdata::ByNameField());

}  // namespace
