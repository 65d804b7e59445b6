/*
 * Grows the extent to reach each control's right and bottom edge.
 */
#include "core/scroll_extent.h"

#include <algorithm>

namespace core {

Extent scrollExtent(std::initializer_list<Rect> controls) {
  // Starting at zero means an empty list gives {0, 0}.
  Extent extent{0, 0};
  for (const Rect& r : controls) {
    extent.width = std::max(extent.width, r.left + r.width);
    extent.height = std::max(extent.height, r.top + r.height);
  }
  return extent;
}

}  // namespace core
