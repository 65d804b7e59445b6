// The form's handlers on a real switch, against the recording window: the
// in-process Firebird engine switches a fresh database (green, then closed at
// the first tick) or refuses a file that is no database (red, stays open).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/layout.h"
#include "form/tform1.h"
#include "recording_window.h"

namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

class HandlersOnTheEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kp-handlers-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The events from the outcome on: what FormCreate did after the labels.
  static Events afterLabels(const Events& all) {
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind("Label2 ", 0) == 0) return Events(all.begin() + static_cast<long>(i) + 1, all.end());
    return all;
  }
  fs::path dir_;
};

TEST_F(HandlersOnTheEngine, SuccessTurnsGreenAfterTheLabelAndClosesAtTheFirstTick) {
  const fs::path db = dir_ / "switch.fdb";
  ASSERT_EQ(std::system((std::string(KP_MAKE_DB) + " '" + db.string() + "'").c_str()), 0);
  formtest::RecordingWindow window(core::storedLayout());
  form::TForm1 form(window, core::storedLayout().timerIntervalMs,
                    {"kestrum-patch", db.string()});
  form.FormCreate(&form);
  EXPECT_EQ(afterLabels(window.recording().events()),
            (Events{"Label1 \"switch.fdb korrigiert\"", "color green", "report"}));
  window.timer().tick();
  const Events& events = window.recording().events();
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"timer stop", "post WM_CLOSE"}));
}

TEST_F(HandlersOnTheEngine, FailureTurnsRedFirstAndStaysOpen) {
  const fs::path file = dir_ / "text.fdb";
  std::ofstream(file) << "not a database";
  formtest::RecordingWindow window(core::storedLayout());
  form::TForm1 form(window, core::storedLayout().timerIntervalMs,
                    {"kestrum-patch", file.string()});
  form.FormCreate(&form);
  EXPECT_EQ(afterLabels(window.recording().events()),
            (Events{"color red", "Label1 \"text.fdb NICHT KORRIGIERT\"", "report"}));
  ASSERT_TRUE(form.Report.has_value());
  EXPECT_FALSE(form.Report->reason.empty()) << "the engine's reason is kept";
  window.timer().tick();
  EXPECT_EQ(window.recording().events().back(), "timer stop");
}

}  // namespace
