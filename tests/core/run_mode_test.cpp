// What a run of the Linux program is decided to be before anything starts:
// window or terminal, a request for information, the character type.
#include "core/run_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace {

using core::Presentation;

struct PresentationCase {
  std::string name;
  core::DisplayEnvironment found;
  Presentation expected;
};

void PrintTo(const PresentationCase& c, std::ostream* os) { *os << c.name; }

class PresentationChoice : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(PresentationChoice, WindowOnlyWhereOneCanBeShown) {
  EXPECT_EQ(core::choosePresentation(GetParam().found), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationChoice,
    ::testing::Values(
        PresentationCase{"nothing_set_ssh_cron_systemd", {"", "", ""}, Presentation::Terminal},
        PresentationCase{"x_display", {":0", "", ""}, Presentation::Window},
        PresentationCase{"wayland_display", {"", "wayland-0", ""}, Presentation::Window},
        PresentationCase{"xcb_chosen_without_display", {"", "", "xcb"}, Presentation::Terminal},
        PresentationCase{"wayland_chosen_without_display", {"", "", "wayland-egl"}, Presentation::Terminal},
        PresentationCase{"fallback_list_of_display_platforms", {"", "", "wayland;xcb"}, Presentation::Terminal},
        PresentationCase{"platform_with_options", {"", "", "xcb:nograb"}, Presentation::Terminal},
        PresentationCase{"offscreen_draws_without_display", {"", "", "offscreen"}, Presentation::Window},
        PresentationCase{"vnc_in_a_fallback_list", {"", "", "xcb;vnc:size=800x600"}, Presentation::Window},
        PresentationCase{"display_with_a_display_platform", {":1", "", "xcb"}, Presentation::Window},
        // A display left behind by a closed session (tmux after ssh -X).
        PresentationCase{"display_that_does_not_answer", {"localhost:10.0", "", "", false, true}, Presentation::Terminal},
        PresentationCase{"wayland_that_does_not_answer", {"", "wayland-0", "", true, false}, Presentation::Terminal},
        PresentationCase{"x_dead_but_wayland_answers", {":0", "wayland-0", "", false, true}, Presentation::Window},
        PresentationCase{"offscreen_with_a_dead_display", {":0", "", "offscreen", false, true}, Presentation::Window}),
    testdata::ByNameField());

struct XDisplayCase {
  std::string name;
  std::string display;
  std::optional<int> number;  // nothing: not a local display
  bool unixSocket;
};

void PrintTo(const XDisplayCase& c, std::ostream* os) { *os << c.name; }

class XDisplay : public ::testing::TestWithParam<XDisplayCase> {};

TEST_P(XDisplay, LocalDisplaysAndWhereTheyListen) {
  const XDisplayCase& c = GetParam();
  const auto local = core::localXDisplay(c.display);
  ASSERT_EQ(local.has_value(), c.number.has_value());
  if (!local) return;
  EXPECT_EQ(local->number, *c.number);
  EXPECT_EQ(local->unixSocket, c.unixSocket);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XDisplay,
    ::testing::Values(XDisplayCase{"plain", ":0", 0, true}, XDisplayCase{"with_screen", ":91.0", 91, true},
                      XDisplayCase{"unix_host", "unix:3", 3, true},
                      XDisplayCase{"ssh_forwarding", "localhost:10.0", 10, false},
                      XDisplayCase{"loopback_address", "127.0.0.1:11", 11, false},
                      XDisplayCase{"remote_host", "build-server:0", std::nullopt, false},
                      XDisplayCase{"no_number", ":", std::nullopt, false},
                      XDisplayCase{"not_a_number", ":x", std::nullopt, false},
                      XDisplayCase{"no_colon", "0", std::nullopt, false},
                      XDisplayCase{"absurd_number", ":9999999", std::nullopt, false}),
    testdata::ByNameField());

struct InformationCase {
  std::string name;
  std::vector<std::string> tokens;
  core::InformationRequest expected;
};

void PrintTo(const InformationCase& c, std::ostream* os) { *os << c.name; }

class Information : public ::testing::TestWithParam<InformationCase> {};

TEST_P(Information, OnlyAsTheOneArgument) {
  EXPECT_EQ(core::informationRequest(GetParam().tokens), GetParam().expected);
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

struct LocaleCase {
  std::string name;
  core::LocaleEnvironment found;
  std::optional<std::string> expected;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class CharacterType : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CharacterType, Utf8OnlyWhereTheUserSetNothing) {
  EXPECT_EQ(core::characterTypeLocaleToSet(GetParam().found), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterType,
    ::testing::Values(LocaleCase{"nothing_set", {"", "", ""}, "C.UTF-8"},
                      LocaleCase{"lang_set", {"", "", "de_DE.UTF-8"}, std::nullopt},
                      LocaleCase{"plain_c_chosen_by_the_user", {"", "", "C"}, std::nullopt},
                      LocaleCase{"lc_ctype_set", {"", "en_US.ISO-8859-1", ""}, std::nullopt},
                      LocaleCase{"lc_all_set", {"POSIX", "", ""}, std::nullopt}),
    testdata::ByNameField());

}  // namespace
