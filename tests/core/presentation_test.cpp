// Window or terminal for the Linux program, decided from the displays it
// found before anything starts, and the line that says why there is none.
#include "core/presentation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "core/error_lines.h"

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

}  // namespace
