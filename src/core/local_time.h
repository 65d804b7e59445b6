// A moment in local time as the record's log file writes it.
#pragma once
#include <string>

namespace core {

struct LocalTime {
  int year, month, day, hour, minute, second;
  int utcOffsetMinutes;  // local time minus UTC, e.g. +120 in central European summer time
};

// ISO 8601 with the offset from UTC: "2024-05-01T12:34:56+02:00".
std::string iso8601(const LocalTime& t);

}  // namespace core
