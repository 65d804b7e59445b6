/*
 * Replaces each line break in a text with a chosen separator, one character at a time.
 */
#include "core/line_breaks.h"

namespace core {

std::string replaceLineBreaks(std::string_view text, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += with;
      // A CR followed by LF is one break: the LF is skipped, so "a\r\nb" gives one separator, not
      // two.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace core
