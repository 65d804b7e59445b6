// The log file's time stamp: local time in ISO 8601 with its offset.
#include "core/local_time.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace {

// Each row is one case: the name labels the test through ByNameField, time is what iso8601
// formats, and expected is the exact text it must return.
struct TimeCase {
  const char* name;
  core::LocalTime time;
  const char* expected;
};

using testdata::PrintTo;

class Iso8601 : public ::testing::TestWithParam<TimeCase> {};

TEST_P(Iso8601, WritesLocalTimeWithItsOffset) {
  EXPECT_EQ(core::iso8601(GetParam().time), GetParam().expected);
}

// The last LocalTime field is the offset from UTC in minutes: 120 gives +02:00, -300 gives -05:00,
// -210 gives -03:30 and 345 gives +05:45, so sign, padding and part-hour offsets are all checked.
INSTANTIATE_TEST_SUITE_P(
    Table, Iso8601,
    ::testing::Values(TimeCase{"Utc", {2024, 1, 2, 3, 4, 5, 0}, "2024-01-02T03:04:05+00:00"},
                      TimeCase{"CentralEuropeanSummer", {2024, 7, 31, 23, 59, 59, 120}, "2024-07-31T23:59:59+02:00"},
                      TimeCase{"WestOfUtc", {1999, 12, 31, 0, 0, 0, -300}, "1999-12-31T00:00:00-05:00"},
                      TimeCase{"HalfHour", {2030, 6, 15, 12, 30, 0, -210}, "2030-06-15T12:30:00-03:30"},
                      TimeCase{"QuarterHour", {2030, 6, 15, 12, 30, 0, 345}, "2030-06-15T12:30:00+05:45"}),
    testdata::ByNameField{});

}  // namespace
