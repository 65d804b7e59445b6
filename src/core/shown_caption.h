// What a caption shows: a single '&' only marks the next character for an
// underline and is not shown itself, "&&" shows one '&'. Whatever reads a
// caption to the user (assistive technology) reads this, not the stored text.
#pragma once
#include <string>
#include <string_view>

namespace core {

// A '&' at the very end marks nothing and is dropped as well, as the drawing does.
std::string shownCaption(std::string_view caption);

}  // namespace core
