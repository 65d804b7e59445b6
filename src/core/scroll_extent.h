// The scrollable extent of a client area: it reaches to the right and bottom
// edges of the farthest control, so a scroll bar appears for a direction in
// which a control lies beyond the visible client area.
#pragma once
#include <initializer_list>

#include "core/layout.h"

namespace core {

struct Extent {
  int width, height;
  friend bool operator==(const Extent&, const Extent&) = default;
};

// Controls are given in client coordinates of the unscrolled content; the
// extent never reaches left of or above the origin.
Extent scrollExtent(std::initializer_list<Rect> controls);

}  // namespace core
