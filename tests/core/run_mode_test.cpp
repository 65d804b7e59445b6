// What a run of the Linux program is decided to be before anything starts:
// window or terminal, a request for information, the character type.
#include "core/run_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace {

using core::NoWindowReason;
using core::Presentation;

// What the check found: each display named or not, and whether it answered.
struct Displays {
  std::string display;
  bool displayAnswers;
  std::string waylandDisplay;
  bool waylandAnswers;
};
const Displays kNone{"", false, "", false};
const Displays kLiveX{":0", true, "", false};
const Displays kDeadX{":77", false, "", false};
const Displays kLiveWayland{"", false, "wayland-0", true};
const Displays kDeadWayland{"", false, "wayland-0", false};
const Displays kLiveBoth{":0", true, "wayland-0", true};
const Displays kDeadXLiveWayland{":77", false, "wayland-0", true};
const Displays kLiveXDeadWayland{":0", true, "wayland-0", false};
const Displays kDeadBoth{":77", false, "wayland-0", false};

struct PresentationCase {
  std::string name;
  Displays displays;
  std::string qpaPlatform;  // QT_QPA_PLATFORM as the user set it
  std::string sessionType;  // XDG_SESSION_TYPE
  Presentation expected;
  std::string platformToSet;  // "" leaves QT_QPA_PLATFORM as it is
  NoWindowReason reason = NoWindowReason::NothingNamed;
};

void PrintTo(const PresentationCase& c, std::ostream* os) { *os << c.name; }

core::DisplayEnvironment environmentOf(const PresentationCase& c) {
  return {c.displays.display, c.displays.waylandDisplay, c.qpaPlatform, c.sessionType, c.displays.displayAnswers,
          c.displays.waylandAnswers};
}

class PresentationChoice : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(PresentationChoice, WindowOnlyWhereOneCanBeSeen) {
  const PresentationCase& c = GetParam();
  const core::PresentationChoice choice = core::choosePresentation(environmentOf(c));
  EXPECT_EQ(choice.presentation, c.expected);
  EXPECT_EQ(choice.qpaPlatform, c.platformToSet);
  if (c.expected == Presentation::Terminal) {
    EXPECT_EQ(choice.reason, c.reason);
  }
}

constexpr auto W = Presentation::Window;
constexpr auto T = Presentation::Terminal;
constexpr auto kNoAnswer = NoWindowReason::DisplayDoesNotAnswer;
constexpr auto kNoScreen = NoWindowReason::PlatformShowsNoScreen;

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationChoice,
    ::testing::Values(
        // No platform named: whichever display answers, X11 first.
        PresentationCase{"nothing_set_ssh_cron_systemd", kNone, "", "", T, ""},
        PresentationCase{"x_display", kLiveX, "", "", W, ""},
        PresentationCase{"x11_session", kLiveX, "", "x11", W, ""},
        PresentationCase{"tty_session_with_x", kLiveX, "", "tty", W, ""},
        // Where Qt itself would take Wayland, X11 is asked for: only there
        // can the window place itself.
        PresentationCase{"both_live_x11_for_the_placement", kLiveBoth, "", "wayland", W, "xcb"},
        PresentationCase{"wayland_session_and_x", kLiveX, "", "wayland", W, "xcb"},
        PresentationCase{"x_live_wayland_named_but_dead", kLiveXDeadWayland, "", "", W, "xcb"},
        // Only the compositor answers: Qt's own default would be X11.
        PresentationCase{"only_wayland", kLiveWayland, "", "", W, "wayland"},
        PresentationCase{"only_wayland_in_its_session", kLiveWayland, "", "wayland", W, "wayland"},
        PresentationCase{"x_dead_wayland_live", kDeadXLiveWayland, "", "wayland", W, "wayland"},
        // Named but silent (tmux after ssh -X, a compositor gone).
        PresentationCase{"x_that_does_not_answer", kDeadX, "", "", T, "", kNoAnswer},
        PresentationCase{"wayland_that_does_not_answer", kDeadWayland, "", "", T, "", kNoAnswer},
        PresentationCase{"neither_answers", kDeadBoth, "", "wayland", T, "", kNoAnswer},
        // The user's platform, taken as Qt takes it and never rewritten.
        PresentationCase{"xcb_with_x", kLiveX, "xcb", "", W, ""},
        PresentationCase{"xcb_with_options", kLiveX, "xcb:nograb", "", W, ""},
        PresentationCase{"xcb_without_display", kNone, "xcb", "", T, ""},
        PresentationCase{"xcb_with_dead_x_and_live_wayland", kDeadXLiveWayland, "xcb", "", T, "", kNoAnswer},
        PresentationCase{"wayland_chosen_with_both_live", kLiveBoth, "wayland", "wayland", W, ""},
        PresentationCase{"wayland_egl_chosen", kLiveWayland, "wayland-egl", "", W, ""},
        PresentationCase{"wayland_chosen_without_display", kNone, "wayland-egl", "", T, ""},
        PresentationCase{"wayland_chosen_but_only_x_live", kLiveX, "wayland", "", T, "", kNoAnswer},
        PresentationCase{"fallback_list_first_that_answers", kLiveX, "wayland;xcb", "", W, ""},
        PresentationCase{"fallback_list_of_dead_displays", kDeadBoth, "wayland;xcb", "", T, "", kNoAnswer},
        // Platforms that draw where nobody can look mean the terminal, also
        // beside a display that answers; those that show somewhere, a window.
        PresentationCase{"offscreen_without_display", kNone, "offscreen", "", T, "", kNoScreen},
        PresentationCase{"offscreen_beside_a_live_display", kLiveX, "offscreen", "", T, "", kNoScreen},
        PresentationCase{"minimal", kNone, "minimal", "", T, "", kNoScreen},
        PresentationCase{"offscreen_as_fallback_after_a_dead_x", kDeadX, "xcb;offscreen", "", T, "", kNoScreen},
        PresentationCase{"x_before_the_offscreen_fallback", kLiveX, "xcb;offscreen", "", W, ""},
        PresentationCase{"vnc_without_display", kNone, "vnc", "", W, ""},
        PresentationCase{"vnc_in_a_fallback_list", kNone, "xcb;vnc:size=800x600", "", W, ""},
        PresentationCase{"vnc_with_a_dead_display", kDeadX, "vnc", "", W, ""},
        PresentationCase{"linuxfb", kNone, "linuxfb", "", W, ""},
        PresentationCase{"eglfs", kNone, "eglfs", "", W, ""}),
    testdata::ByNameField());

TEST(NoWindowLine, SaysWhyOnlyWhereSomethingWasNamed) {
  const core::DisplayEnvironment silent{":77", "wayland-0", "", "", false, false};
  const std::string line = core::noWindowLine(core::choosePresentation(silent), silent);
  EXPECT_NE(line.find("DISPLAY=:77"), std::string::npos) << line;
  EXPECT_NE(line.find("WAYLAND_DISPLAY=wayland-0"), std::string::npos) << line;

  const core::DisplayEnvironment offscreen{"", "", "offscreen", "", false, false};
  EXPECT_NE(core::noWindowLine(core::choosePresentation(offscreen), offscreen).find("QT_QPA_PLATFORM=offscreen"),
            std::string::npos);

  const core::DisplayEnvironment nothing{};
  EXPECT_EQ(core::noWindowLine(core::choosePresentation(nothing), nothing), "");
  const core::DisplayEnvironment live{":0", "", "", "", true, false};
  EXPECT_EQ(core::noWindowLine(core::choosePresentation(live), live), "");
}

struct XDisplayCase {
  std::string name;
  std::string display;
  std::optional<int> number;  // nothing: not a local display
  bool unixSocket = false;
  bool ipv4 = false;
  bool ipv6 = false;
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
  EXPECT_EQ(local->ipv4Loopback, c.ipv4);
  EXPECT_EQ(local->ipv6Loopback, c.ipv6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XDisplay,
    ::testing::Values(XDisplayCase{"plain", ":0", 0, true, true, true},
                      XDisplayCase{"with_screen", ":91.0", 91, true, true, true},
                      XDisplayCase{"unix_host", "unix:3", 3, true, true, true},
                      // ssh's forwarding may listen on either loopback, or only on ::1.
                      XDisplayCase{"ssh_forwarding", "localhost:10.0", 10, false, true, true},
                      XDisplayCase{"ipv4_loopback", "127.0.0.1:11", 11, false, true, false},
                      XDisplayCase{"ipv6_loopback", "::1:12", 12, false, false, true},
                      XDisplayCase{"ipv6_loopback_bracketed", "[::1]:13.0", 13, false, false, true},
                      XDisplayCase{"remote_host", "build-server:0", std::nullopt},
                      XDisplayCase{"no_number", ":", std::nullopt},
                      XDisplayCase{"not_a_number", ":x", std::nullopt},
                      XDisplayCase{"no_colon", "0", std::nullopt},
                      XDisplayCase{"absurd_number", ":9999999", std::nullopt}),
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

struct LocaleCase {
  std::string name;
  core::LocaleEnvironment found;
  std::optional<std::string> expected;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class CharacterType : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CharacterType, Utf8WhereNoneOrAMissingUtf8OneIsNamed) {
  EXPECT_EQ(core::characterTypeLocaleToSet(GetParam().found), GetParam().expected);
}

constexpr bool kLoads = true;
constexpr bool kMissing = false;

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterType,
    ::testing::Values(
        // Nothing named: UTF-8, whatever the system has.
        LocaleCase{"nothing_set", {"", "", "", kLoads}, "C.UTF-8"},
        // A locale the system has is the user's.
        LocaleCase{"lang_set", {"", "", "de_DE.UTF-8", kLoads}, std::nullopt},
        LocaleCase{"plain_c_chosen_by_the_user", {"", "", "C", kLoads}, std::nullopt},
        LocaleCase{"lc_ctype_set", {"", "en_US.ISO-8859-1", "", kLoads}, std::nullopt},
        LocaleCase{"lc_all_set", {"POSIX", "", "", kLoads}, std::nullopt},
        // A UTF-8 locale named but missing here, however it is spelt and
        // whichever variable names it.
        LocaleCase{"missing_utf8_lang", {"", "", "de_DE.UTF-8", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_spelt_utf8", {"", "", "de_DE.utf8", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_with_modifier", {"", "", "de_AT.UTF-8@euro", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_lc_ctype", {"", "de_DE.UTF-8", "", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_lc_all", {"de_DE.UTF-8", "", "", kMissing}, "C.UTF-8"},
        // LC_CTYPE outranks LANG: the one in force is missing and not UTF-8.
        LocaleCase{"lc_ctype_outranks_lang", {"", "de_DE.ISO-8859-1", "de_DE.UTF-8", kMissing}, std::nullopt},
        // Other missing locales stay as they are: the user chose a
        // character set that UTF-8 would not honour.
        LocaleCase{"missing_latin1", {"", "", "de_DE.ISO-8859-1", kMissing}, std::nullopt},
        LocaleCase{"missing_without_codeset", {"", "", "de_DE", kMissing}, std::nullopt},
        LocaleCase{"missing_utf16_is_not_utf8", {"", "", "xx_XX.UTF-16", kMissing}, std::nullopt}),
    testdata::ByNameField());

}  // namespace
