// The scroll extent of the client area: the farthest control's edges.
#include "core/scroll_extent.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using core::Rect;

TEST(ScrollExtent, ReachesTheFarthestRightAndBottomEdges) {
  // Label1 widest, the button lowest: the extent takes each edge from another control.
  EXPECT_EQ(core::scrollExtent({Rect{40, 32, 900, 20}, Rect{41, 57, 55, 20}, Rect{424, 32, 75, 25}}),
            (core::Extent{940, 77}));
  EXPECT_EQ(core::scrollExtent({Rect{40, 32, 55, 20}, Rect{41, 57, 55, 90}, Rect{424, 32, 75, 25}}),
            (core::Extent{499, 147}));
}

TEST(ScrollExtent, NeverReachesLeftOfOrAboveTheOrigin) {
  EXPECT_EQ(core::scrollExtent({Rect{-50, -40, 10, 10}}), (core::Extent{0, 0}));
  EXPECT_EQ(core::scrollExtent({}), (core::Extent{0, 0}));
}

}  // namespace
