// Window or terminal for the Linux program, decided before any toolkit
// starts: the platforms that QT_QPA_PLATFORM names as the host reads them
// (Qt's keys), and those of them worth trying as core chooses them from the
// displays found; or why none is.
#include "host/linux/window_road.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "support/case_name.h"

namespace {

// Where the road goes: a window, or the terminal for one of these reasons.
enum class Presentation { Window, Terminal };
enum class NoWindowReason {
  NothingNamed,                 // nothing is said
  DisplayDoesNotAnswer,         // the displays named do not answer
  PlatformShowsNoScreen,        // the platforms named draw where nobody can look
  NamedPlatformsHaveNoDisplay,  // the platforms named need a display that is not named
};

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
  Presentation expected;
  std::vector<std::string> platforms;  // the Qt platforms to try, in order
  NoWindowReason reason = NoWindowReason::NothingNamed;
};

using testdata::PrintTo;

// What the host finds, but for the displays' answers: the case's own.
core::Surroundings surroundingsOf(const PresentationCase& c) {
  core::Surroundings found;
  found.display = c.displays.display;
  found.waylandDisplay = c.displays.waylandDisplay;
  found.displayAnswers = c.displays.displayAnswers;
  found.waylandDisplayAnswers = c.displays.waylandAnswers;
  if (!c.qpaPlatform.empty()) found.platformSetting = "QT_QPA_PLATFORM=" + c.qpaPlatform;
  found.platforms = host::platformsNamed(c.qpaPlatform, found.display, found.waylandDisplay);
  return found;
}

NoWindowReason reasonOf(const core::NoWindow& why) {
  if (why.empty()) return NoWindowReason::NothingNamed;
  EXPECT_EQ(why.size(), 1U);
  if (why[0].kind == core::Obstacle::Kind::DisplaysSilent) return NoWindowReason::DisplayDoesNotAnswer;
  EXPECT_EQ(why[0].kind, core::Obstacle::Kind::PlatformsShowNothing);
  return why[0].needs.empty() ? NoWindowReason::PlatformShowsNoScreen : NoWindowReason::NamedPlatformsHaveNoDisplay;
}

class PresentationChoice : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(PresentationChoice, WindowOnlyWhereOneCanBeSeen) {
  const PresentationCase& c = GetParam();
  const auto chosen = core::platformsToTry(surroundingsOf(c));
  std::vector<std::string> platforms;
  if (const auto* toTry = std::get_if<std::vector<core::Platform>>(&chosen))
    for (const core::Platform& platform : *toTry) platforms.push_back(platform.name);
  EXPECT_EQ(std::holds_alternative<core::NoWindow>(chosen) ? Presentation::Terminal : Presentation::Window,
            c.expected);
  EXPECT_EQ(platforms, c.platforms);
  if (c.expected == Presentation::Terminal) {
    EXPECT_EQ(reasonOf(std::get<core::NoWindow>(chosen)), c.reason);
  }
}

// Which display a Qt platform needs, by its key: the host reads it for the
// program's choice above, and the window module opens that display.
TEST(PlatformDisplay, OfEachKindOfPlatform) {
  using Shows = core::Platform::Shows;
  const std::vector<std::pair<std::string, Shows>> cases = {
      {"xcb", Shows::OnX11},          {"wayland", Shows::OnWayland}, {"wayland-egl", Shows::OnWayland},
      {"offscreen", Shows::Nowhere},  {"minimal", Shows::Nowhere},   {"vnc", Shows::Elsewhere},
      {"eglfs", Shows::Elsewhere},    {"linuxfb", Shows::Elsewhere}, {"xcbfoo", Shows::Elsewhere}};
  for (const auto& [key, shows] : cases) {
    const std::vector<core::Platform> named = host::platformsNamed(key + ":option", ":1", "wayland-1");
    ASSERT_EQ(named.size(), 1U) << key;
    EXPECT_EQ(named[0].shows, shows) << key;
    EXPECT_EQ(named[0].key, key);
    EXPECT_EQ(named[0].name, key + ":option");
    const bool x = shows == Shows::OnX11;
    const bool wayland = shows == Shows::OnWayland;
    EXPECT_EQ(named[0].display, x ? ":1" : wayland ? "wayland-1" : "") << key;
  }
}

// Where the user named none: X11 first, then Wayland, each on its display.
TEST(PlatformDisplay, TheTwoTriedWhereNoneIsNamed) {
  const std::vector<core::Platform> named = host::platformsNamed("", ":1", "wayland-1");
  ASSERT_EQ(named.size(), 2U);
  EXPECT_EQ(named[0].name, "xcb");
  EXPECT_EQ(named[0].display, ":1");
  EXPECT_EQ(named[1].name, "wayland");
  EXPECT_EQ(named[1].display, "wayland-1");
}

constexpr auto W = Presentation::Window;
constexpr auto T = Presentation::Terminal;
constexpr auto kNoAnswer = NoWindowReason::DisplayDoesNotAnswer;
constexpr auto kNoScreen = NoWindowReason::PlatformShowsNoScreen;
constexpr auto kNotTheirs = NoWindowReason::NamedPlatformsHaveNoDisplay;

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationChoice,
    ::testing::Values(
        // No platform named: X11 wherever an X display answers, also where
        // Qt itself would take Wayland (only there can the window place
        // itself); Wayland where only the compositor answers.
        PresentationCase{"nothing_set_ssh_cron_systemd", kNone, "", T, {}},
        PresentationCase{"x_display", kLiveX, "", W, {"xcb"}},
        PresentationCase{"both_live_x11_for_the_placement", kLiveBoth, "", W, {"xcb"}},
        PresentationCase{"x_live_wayland_named_but_dead", kLiveXDeadWayland, "", W, {"xcb"}},
        PresentationCase{"only_wayland", kLiveWayland, "", W, {"wayland"}},
        PresentationCase{"x_dead_wayland_live", kDeadXLiveWayland, "", W, {"wayland"}},
        // Named but silent (tmux after ssh -X, a compositor gone).
        PresentationCase{"x_that_does_not_answer", kDeadX, "", T, {}, kNoAnswer},
        PresentationCase{"wayland_that_does_not_answer", kDeadWayland, "", T, {}, kNoAnswer},
        PresentationCase{"neither_answers", kDeadBoth, "", T, {}, kNoAnswer},
        // The user's platform, taken as Qt takes it, options and all.
        PresentationCase{"xcb_with_x", kLiveX, "xcb", W, {"xcb"}},
        PresentationCase{"xcb_with_options", kLiveX, "xcb:nograb", W, {"xcb:nograb"}},
        PresentationCase{"xcb_without_display", kNone, "xcb", T, {}},
        PresentationCase{"xcb_with_dead_x_and_live_wayland", kDeadXLiveWayland, "xcb", T, {}, kNoAnswer},
        PresentationCase{"wayland_chosen_with_both_live", kLiveBoth, "wayland", W, {"wayland"}},
        PresentationCase{"wayland_egl_chosen", kLiveWayland, "wayland-egl", W, {"wayland-egl"}},
        PresentationCase{"wayland_chosen_without_display", kNone, "wayland-egl", T, {}},
        // The X display answers; it is the platform named that has none.
        PresentationCase{"wayland_chosen_but_only_x_live", kLiveX, "wayland", T, {}, kNotTheirs},
        PresentationCase{"wayland_chosen_beside_a_dead_x", kDeadX, "wayland", T, {}, kNotTheirs},
        PresentationCase{"wayland_chosen_dead_beside_a_live_x", kLiveXDeadWayland, "wayland", T, {}, kNoAnswer},
        // A fallback list keeps its order and loses the entries whose
        // display does not answer; empty entries are nothing.
        PresentationCase{"fallback_list_first_that_answers", kLiveX, "wayland;xcb", W, {"xcb"}},
        PresentationCase{"fallback_list_both_live", kLiveBoth, "wayland;;xcb:nograb", W, {"wayland", "xcb:nograb"}},
        PresentationCase{"fallback_list_of_dead_displays", kDeadBoth, "wayland;xcb", T, {}, kNoAnswer},
        // Platforms that draw where nobody can look mean the terminal, also
        // beside a display that answers, and end a list: Qt would fall back
        // to them, and the program to the terminal instead.
        PresentationCase{"offscreen_without_display", kNone, "offscreen", T, {}, kNoScreen},
        PresentationCase{"offscreen_beside_a_live_display", kLiveX, "offscreen", T, {}, kNoScreen},
        PresentationCase{"minimal", kNone, "minimal", T, {}, kNoScreen},
        PresentationCase{"offscreen_as_fallback_after_a_dead_x", kDeadX, "xcb;offscreen", T, {}, kNoScreen},
        PresentationCase{"x_before_the_offscreen_fallback", kLiveX, "xcb;offscreen;vnc", W, {"xcb"}},
        // Those that show somewhere need no display of ours.
        PresentationCase{"vnc_without_display", kNone, "vnc", W, {"vnc"}},
        PresentationCase{"vnc_in_a_fallback_list", kNone, "xcb;vnc:size=800x600", W, {"vnc:size=800x600"}},
        PresentationCase{"vnc_with_a_dead_display", kDeadX, "vnc", W, {"vnc"}},
        PresentationCase{"linuxfb", kNone, "linuxfb", W, {"linuxfb"}},
        PresentationCase{"eglfs", kNone, "eglfs", W, {"eglfs"}}),
    testdata::ByNameField());

}  // namespace
