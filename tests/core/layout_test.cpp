/*
 * Checks the window layout: where the window is placed on a screen, how the stored form is scaled
 * to a screen's pixels per inch and to the measured height of a "0" in its font, and the window's
 * outer size that follows. The adaptation takes a measuring callback, so the tests fix the text
 * height and record which font was measured. The cases show the controls' edges scaled by the
 * measured height over 16, the height at which the stored form leaves them unchanged.
 */
#include "core/layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace core {
// Readable failure messages for the value types.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}
// Lets failed comparisons of points and rects print their coordinates instead of bytes.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace core

namespace {

using core::Point;
using core::Rect;

// --- Placement -------------------------------------------------------------------

struct PlacementCase {
  int screenWidth, screenHeight;
  Point expected;
};

// The case has no name field, so its screen size stands in for one in messages.
void PrintTo(const PlacementCase& t, std::ostream* os) {
  *os << t.screenWidth << " x " << t.screenHeight;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Placement is centred across and a quarter of the free height down. For 1920 x 1080 with the
// stored 556 x 137 window: (1920-556)/2 = 682 and (1080-137)/4 = 235.75, which gives 235.
TEST_P(PlacementTest, CentredAQuarterDown) {
  const PlacementCase& t = GetParam();
  const Rect window = core::storedLayout().bounds;
  EXPECT_EQ(core::placeWindow(t.screenWidth, t.screenHeight, window.width, window.height),
            t.expected)
      << t.screenWidth << " x " << t.screenHeight;
}

// For a screen smaller than the window the free space is negative and the division truncates
// toward zero: 500 x 130 gives -56/2 = -28 and -7/4 = -1.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    ::testing::Values(PlacementCase{1920, 1080, {682, 235}}, PlacementCase{1366, 768, {405, 157}},
                      PlacementCase{1024, 768, {234, 157}}, PlacementCase{800, 600, {122, 115}},
                      PlacementCase{640, 480, {42, 85}},
                      // Smaller than the window: the quotient truncates toward zero.
                      PlacementCase{555, 136, {0, 0}}, PlacementCase{500, 130, {-28, -1}},
                      PlacementCase{549, 130, {-3, -1}}));

// --- Adaptation to the screen's resolution ----------------------------------------

struct ResolutionCase {
  const char* name;
  int pixelsPerInch;
  int measuredHeight;
  int windowFontHeight;
  Rect label1, label2, button1;
  int controlFontHeight;
};

using testdata::PrintTo;

class AdaptTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(AdaptTest, ControlsFollowTheMeasuredHeight) {
  const ResolutionCase& t = GetParam();
  const core::FormLayout& stored = core::storedLayout();
  std::vector<int> measuredFonts;
  const core::FormLayout adapted =
      core::adaptToResolution(stored, t.pixelsPerInch, [&](const core::FontSpec& font) {
        measuredFonts.push_back(font.height);
        return t.measuredHeight;
      });

  // The measurement is taken once, in the window's font as already adapted.
  EXPECT_EQ(measuredFonts, std::vector<int>{t.windowFontHeight});
  EXPECT_EQ(adapted.font.height, t.windowFontHeight);
  // The window's stored bounds stay in the adapted layout; its grown size comes from
  // windowBoundsFor.
  EXPECT_EQ(adapted.bounds, stored.bounds);
  EXPECT_EQ(adapted.label1.bounds, t.label1);
  EXPECT_EQ(adapted.label2.bounds, t.label2);
  EXPECT_EQ(adapted.button1.bounds, t.button1);
  for (const core::ControlSpec* c : {&adapted.label1, &adapted.label2, &adapted.button1}) {
    EXPECT_EQ(c->font.height, t.controlFontHeight) << c->name;
    // Every control is scaled to the same font height and stays bold, whatever it was stored with.
    EXPECT_TRUE(c->font.bold) << c->name;
  }
  EXPECT_EQ(adapted.label1.caption, "Label1");
  EXPECT_EQ(adapted.label2.caption, "Label1");
  EXPECT_EQ(adapted.button1.caption, "OK");
  EXPECT_EQ(adapted.timerIntervalMs, 5000);
}

// The stored bounds of the three controls, which a measured height of 16 leaves unchanged.
constexpr Rect kLabel1{40, 32, 55, 20}, kLabel2{41, 57, 55, 20}, kButton1{424, 32, 75, 25};

INSTANTIATE_TEST_SUITE_P(
    Screens, AdaptTest,
    ::testing::Values(
        ResolutionCase{"DesignResolution", 120, 16, -13, kLabel1, kLabel2, kButton1, -17},
        // The font grows with P, but a matching "0" height leaves every control alone.
        ResolutionCase{"Ppi96SameTextHeight", 96, 16, -10, kLabel1, kLabel2, kButton1, -17},
        ResolutionCase{"Ppi96", 96, 13, -10, {33, 26, 44, 16}, {33, 46, 45, 17}, {345, 26, 60, 20},
                       -15},
        ResolutionCase{"Ppi144", 144, 20, -16, {50, 40, 69, 25}, {51, 71, 69, 25},
                       {530, 40, 94, 31}, -22},
        // A substituted font of another height scales the controls even at 120.
        ResolutionCase{"Ppi120OtherFont", 120, 20, -13, {50, 40, 69, 25}, {51, 71, 69, 25},
                       {530, 40, 94, 31}, -22}),
    testdata::ByNameField{});

// The window's outer size: the stored 556 x 137 up to the design resolution,
// grown with the controls above it.
struct WindowCase {
  const char* name;
  int pixelsPerInch;
  int measuredHeight;
  int width, height;
};

class WindowSize : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowSize, GrowsWithTheControlsAboveTheDesignResolution) {
  const WindowCase& t = GetParam();
  const core::FormLayout& stored = core::storedLayout();
  const core::FormLayout adapted =
      core::adaptToResolution(stored, t.pixelsPerInch, [&](const core::FontSpec&) { return t.measuredHeight; });
  const Rect bounds = core::windowBoundsFor(adapted, stored);
  EXPECT_EQ(bounds, (Rect{stored.bounds.left, stored.bounds.top, t.width, t.height}));
}

// The outer size grows by measured/16 only above 120 pixels per inch and only when that ratio is
// above 1. At 144 with 20: 556 x 20/16 = 695 and 137 x 20/16 = 171.25, which gives 171.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowSize,
    ::testing::Values(WindowCase{"Ppi96", 96, 13, 556, 137}, WindowCase{"DesignResolution", 120, 16, 556, 137},
                      // Only above the design resolution does the window grow.
                      WindowCase{"Ppi120OtherFont", 120, 20, 556, 137},
                      WindowCase{"Ppi144", 144, 20, 695, 171},
                      // MulDiv rounds halves away from zero: 556 x 26 / 16 = 903.5.
                      WindowCase{"Ppi192", 192, 26, 904, 223},
                      WindowCase{"Ppi192Taller", 192, 28, 973, 240},
                      // A font that does not grow leaves the controls, and so the window, as stored.
                      WindowCase{"Ppi144SameTextHeight", 144, 16, 556, 137},
                      WindowCase{"Ppi144SmallerFont", 144, 15, 556, 137}),
    testdata::ByNameField{});

// The measure answers 13 only for the -10 font that adapting to 96 yields, and 99 for any other. A
// second adaptation therefore keeps its result only if it measures the same font again and scales
// nothing a second time.
TEST(Adapt, AdaptingAgainForTheSameScreenChangesNothing) {
  const auto measure = [](const core::FontSpec& font) { return font.height == -10 ? 13 : 99; };
  const core::FormLayout once = core::adaptToResolution(core::storedLayout(), 96, measure);
  const core::FormLayout twice = core::adaptToResolution(once, 96, measure);
  EXPECT_EQ(twice.font.height, once.font.height);
  EXPECT_EQ(twice.label1.bounds, once.label1.bounds);
  EXPECT_EQ(twice.label2.bounds, once.label2.bounds);
  EXPECT_EQ(twice.button1.bounds, once.button1.bounds);
  EXPECT_EQ(twice.button1.font.height, once.button1.font.height);
}

}  // namespace
