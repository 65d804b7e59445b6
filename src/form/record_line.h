// The record of a run: one line, the same on every path, for people and
// scripts that run the program where nobody watches its window.
#pragma once
#include <string>

#include "core/local_time.h"
#include "form/outcome.h"

namespace form {

// The variable that names the log file; unset or empty: no log file.
inline constexpr const char* kLogVariable = "KESTRUM_PATCH_LOG";

// "kestrum-patch: <path>: <outcome>" and ": <reason>" when there is one, on
// one line: every line break inside the path or the reason becomes " | ".
std::string recordLine(const Outcome& outcome);

// The log file's entry for the line: the local time in ISO 8601, a space, the
// line and its line break.
std::string logEntry(const core::LocalTime& when, const std::string& line);

// Writes the record line on the record channel and in the system's log of
// applications, and appends it to the log file when one is named. A log that cannot be written is said once on the record
// channel; the run's outcome never depends on it.
void writeRecord(const Outcome& outcome);

}  // namespace form
