// Where the record of a run goes: the platform's record channel (standard
// error on POSIX; on Windows standard error where the process has one, and
// the debug output of OutputDebugStringW), the system's log of applications
// and, when asked, a log file.
// Every text is UTF-8 (host/text.h).
#pragma once
#include <string>

#include "core/local_time.h"

namespace host {

// One line on the record channel; the line break is added here.
void writeRecordLine(const std::string& line);

// The entries of the system's log, each with an id of its own that
// administrators filter on, and its type (information, warning, error).
enum class LogEntryType { Switched, SwitchedWithWarning, NotSwitched, NoSuchFile };

// One entry in the system's log of applications: on Windows the Application
// event log, source "kestrum-patch", whose message table in the program shows
// the line as it is. Nothing on Linux, where the caller's standard error
// (and a service manager's journal behind it) holds the record line. A log
// that will not take the entry changes nothing.
void writeSystemLogEntry(LogEntryType type, const std::string& line);

// Appends the text to the file with one write, creating the file when it is
// missing, so that lines of several runs never mix. False when the file
// cannot be opened or written; never throws.
bool appendToFile(const std::string& path, const std::string& text);

// Now, in local time, with the offset from UTC.
core::LocalTime localTimeNow();

}  // namespace host
