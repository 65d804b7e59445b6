// Where a local X display listens, as the X libraries read DISPLAY.
#include "core/window_road.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

struct XDisplayCase {
  std::string name;
  std::string display;
  // An empty value marks a display localXDisplay must reject.
  std::optional<int> number;  // nothing: not a local display
  // These default to false, so rejected rows only need a name and a display string.
  bool unixSocket = false;
  bool ipv4 = false;
  bool ipv6 = false;
};

using testdata::PrintTo;

class XDisplay : public ::testing::TestWithParam<XDisplayCase> {};

TEST_P(XDisplay, LocalDisplaysAndWhereTheyListen) {
  const XDisplayCase& c = GetParam();
  // The result carries the display number and which of the Unix socket, the IPv4 loopback and the
  // IPv6 loopback are expected to apply.
  const auto local = core::localXDisplay(c.display);
  // The row and the result must agree on whether the display is local before any of its fields are
  // compared.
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

}  // namespace
