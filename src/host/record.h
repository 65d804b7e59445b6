// Where the record of a run goes: the platform's record channel (standard
// error on POSIX, the debug output of OutputDebugStringA on Windows) and, when
// asked, a log file.
// Every text is UTF-8 (host/text.h).
#pragma once
#include <string>

#include "core/local_time.h"

namespace host {

// One line on the record channel; the line break is added here.
void writeRecordLine(const std::string& line);

// Appends the text to the file with one write, creating the file when it is
// missing, so that lines of several runs never mix. False when the file
// cannot be opened or written; never throws.
bool appendToFile(const std::string& path, const std::string& text);

// Now, in local time, with the offset from UTC.
core::LocalTime localTimeNow();

}  // namespace host
