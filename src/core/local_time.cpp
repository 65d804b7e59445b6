/*
 * Formats a LocalTime as ISO 8601 text with a signed hours:minutes offset.
 */
#include "core/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace core {

std::string iso8601(const LocalTime& t) {
  // The sign is printed on its own, so -90 becomes "-01:30" from its absolute value.
  const int offset = std::abs(t.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

}  // namespace core
