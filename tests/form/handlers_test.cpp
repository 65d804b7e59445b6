// The form's handlers against a recording window, with no toolkit and no
// display: the order of what FormCreate does, the close timer's periods in
// milliseconds, and that only a green window closes itself, at the first tick.
// The target here is missing, so no client library is called; the outcomes
// of a real switch are in handlers_engine_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout.h"
#include "core/target_path.h"
#include "form/tform1.h"
#include "host/host.h"
#include "recording_window.h"

namespace {

using Events = std::vector<std::string>;

TEST(Handlers, MissingFileWithOneArgument) {
  formtest::RecordingWindow window(core::storedLayout());
  const std::string target = "/nowhere/at/all/base.fdb";
  form::TForm1 form(window, core::storedLayout().timerIntervalMs,
                    {"kestrum-patch", target});
  form.FormCreate(&form);
  // Binding the handler starts the stored 5000 ms; one argument restarts it
  // at 100 ms, before the labels and the run. (The labels' parts follow the
  // platform's delimiters, tested on their own in the core.)
  const core::PathParts parts = core::splitTargetPath(target, host::pathRules());
  EXPECT_EQ(window.recording().events(),
            (Events{"timer start 5000", "left 682", "top 235", "caption \"Kestrum.dat Patch\"", "timer stop",
                    "timer start 100", "Label1 \"" + parts.fileName + "\"", "Label2 \"" + parts.directory + "\"",
                    "report"}));
  window.timer().tick();
  EXPECT_EQ(window.recording().events().back(), "timer stop") << "a missing file never closes the window";
  EXPECT_FALSE(window.timer().running());
  window.timer().tick();
  EXPECT_EQ(window.recording().events().back(), "timer stop") << "there is no second tick";
}

TEST(Handlers, DefaultNameKeepsTheStoredPeriod) {
  for (const std::vector<std::string>& commandLine :
       {std::vector<std::string>{"kestrum-patch"}, std::vector<std::string>{"kestrum-patch", "a.fdb", "b.fdb"}}) {
    formtest::RecordingWindow window(core::storedLayout());
    form::TForm1 form(window, core::storedLayout().timerIntervalMs, commandLine);
    form.FormCreate(&form);
    EXPECT_EQ(window.recording().events(),
              (Events{"timer start 5000", "left 682", "top 235", "caption \"Kestrum.dat Patch\"",
                      "Label1 \"Kestrum.DAT\"", "Label2 \"\"", "report"}))
        << commandLine.size() - 1 << " arguments";
  }
}

// The close decision reads the window's colour, not a flag.
TEST(Handlers, FirstTickClosesOnlyAGreenWindow) {
  for (const core::TColor color : {core::clGreen, core::clRed, core::clBtnFace}) {
    formtest::RecordingWindow window(core::storedLayout());
    form::TForm1 form(window, core::storedLayout().timerIntervalMs, {"kestrum-patch"});
    window.setColor(color);
    window.timer().tick();
    const Events& events = window.recording().events();
    EXPECT_EQ(events.back() == "post WM_CLOSE", color == core::clGreen) << std::hex << color;
  }
}

TEST(Handlers, OkClosesTheForm) {
  formtest::RecordingWindow window(core::storedLayout());
  form::TForm1 form(window, core::storedLayout().timerIntervalMs,
                    {"kestrum-patch"});
  window.clickButton();
  EXPECT_EQ(window.recording().events().back(), "close");
}

}  // namespace
