// The window module's check of a platform before Qt starts, where it needs
// no display: a plugin that is not there, and libxcb's words for a
// connection that failed without the server or libxcb saying anything.
#include "window/qt/qt_display_preflight.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(XcbConnectionWords, AsLibxcbsHeaderGivesThem) {
  const std::vector<std::pair<int, std::string>> cases = {
      {XCB_CONN_ERROR, "xcb connection errors because of socket, pipe and other stream errors"},
      {XCB_CONN_CLOSED_EXT_NOTSUPPORTED, "xcb connection shutdown because of extension not supported"},
      {XCB_CONN_CLOSED_MEM_INSUFFICIENT, "malloc(), calloc() and realloc() error upon failure, for eg ENOMEM"},
      {XCB_CONN_CLOSED_REQ_LEN_EXCEED, "Connection closed, exceeding request length that server accepts."},
      {XCB_CONN_CLOSED_PARSE_ERR, "Connection closed, error during parsing display string."},
      {XCB_CONN_CLOSED_INVALID_SCREEN,
       "Connection closed because the server does not have a screen matching the display."},
      {XCB_CONN_CLOSED_FDPASSING_FAILED, "Connection closed because some FD passing operation failed"},
      // One that a later libxcb may add: its number, never nothing.
      {99, "xcb_connection_has_error 99"}};
  for (const auto& [error, words] : cases) EXPECT_EQ(window::qt::xcbConnectionWords(error), words) << error;
}

TEST(PlatformObstacle, APluginThatIsNotThereWithEveryPlaceLooked) {
  const core::Platform platform{"kestrum-no-such-platform:x=1", "kestrum-no-such-platform",
                                core::Platform::Shows::Elsewhere, ""};
  const auto obstacle = window::qt::platformObstacle(platform);
  ASSERT_TRUE(obstacle.has_value());
  EXPECT_EQ(obstacle->kind, core::Obstacle::Kind::PluginMissing);
  EXPECT_EQ(obstacle->about, "kestrum-no-such-platform");
  EXPECT_TRUE(obstacle->said.ends_with("/platforms")) << obstacle->said;
}

TEST(PlatformObstacle, AnXDisplayNameThatLibxcbCannotRead) {
  // No server is asked: libxcb gives up on the name itself.
  const core::Platform platform{"xcb", "xcb", core::Platform::Shows::OnX11, "not a display"};
  const auto obstacle = window::qt::platformObstacle(platform);
  ASSERT_TRUE(obstacle.has_value());
  EXPECT_EQ(obstacle->kind, core::Obstacle::Kind::XDisplayRefused);
  EXPECT_EQ(obstacle->about, "not a display");
  EXPECT_EQ(obstacle->said, window::qt::xcbConnectionWords(XCB_CONN_CLOSED_PARSE_ERR));
}

}  // namespace
