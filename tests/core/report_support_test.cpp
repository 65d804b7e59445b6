// The scroll extent of the client area and the log file's time stamp.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "case_name.h"
#include "core/local_time.h"
#include "core/scroll_extent.h"

namespace {

using core::Rect;

// The extent is the largest x + width and the largest y + height over all controls; here 40 + 900
// = 940 comes from the wide label, and 57 + 20 = 77 from the second label beats 32 + 25 = 57 from
// the button.
TEST(ScrollExtent, ReachesTheFarthestRightAndBottomEdges) {
  // Label1 widest, the button lowest: the extent takes each edge from another control.
  EXPECT_EQ(core::scrollExtent({Rect{40, 32, 900, 20}, Rect{41, 57, 55, 20}, Rect{424, 32, 75, 25}}),
            (core::Extent{940, 77}));
  // Widths swapped around: the right edge now comes from the button (424 + 75 = 499) and the
  // bottom from the tall second label (57 + 90 = 147).
  EXPECT_EQ(core::scrollExtent({Rect{40, 32, 55, 20}, Rect{41, 57, 55, 90}, Rect{424, 32, 75, 25}}),
            (core::Extent{499, 147}));
}

TEST(ScrollExtent, NeverReachesLeftOfOrAboveTheOrigin) {
  // This rect ends at -40, -30, yet the extent stays at 0, 0, and an empty list gives the same.
  EXPECT_EQ(core::scrollExtent({Rect{-50, -40, 10, 10}}), (core::Extent{0, 0}));
  EXPECT_EQ(core::scrollExtent({}), (core::Extent{0, 0}));
}

// The last LocalTime field is the offset from UTC in minutes: 120 gives +02:00, -210 gives -03:30,
// and 345 gives +05:45.
struct TimeCase {
  const char* name;
  core::LocalTime time;
  const char* expected;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class Iso8601 : public ::testing::TestWithParam<TimeCase> {};

TEST_P(Iso8601, WritesLocalTimeWithItsOffset) {
  EXPECT_EQ(core::iso8601(GetParam().time), GetParam().expected);
}

// ByNameField takes each case's name field as the test name, so a failure points at the row by its
// label.
INSTANTIATE_TEST_SUITE_P(
    Table, Iso8601,
    ::testing::Values(TimeCase{"Utc", {2024, 1, 2, 3, 4, 5, 0}, "2024-01-02T03:04:05+00:00"},
                      TimeCase{"CentralEuropeanSummer", {2024, 7, 31, 23, 59, 59, 120}, "2024-07-31T23:59:59+02:00"},
                      TimeCase{"WestOfUtc", {1999, 12, 31, 0, 0, 0, -300}, "1999-12-31T00:00:00-05:00"},
                      TimeCase{"HalfHour", {2030, 6, 15, 12, 30, 0, -210}, "2030-06-15T12:30:00-03:30"},
                      TimeCase{"QuarterHour", {2030, 6, 15, 12, 30, 0, 345}, "2030-06-15T12:30:00+05:45"}),
    testdata::ByNameField{});

}  // namespace
