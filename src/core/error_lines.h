// The program's own words (German, as its window, its report and its --help
// are): the lines it writes on standard error, and the texts of its own
// failures that go into a reason. Worded in core, one file per topic (the
// table in docs/architecture.md, "The program's own words"): this one for
// what any platform may say that belongs to no other topic. The system's,
// the loader's and Firebird's words are quoted in them as they come. (The
// record line, "kestrum-patch: <file>: <outcome>", is the record's format and
// lives with the record, form/record_line.)
#pragma once
#include <string>
#include <string_view>

#include "core/line_prefix.h"

namespace core {

// A report that standard output would not take.
std::string reportNotWrittenLine(std::string_view systemWords);

// The log file named by KESTRUM_PATCH_LOG that would not take the line.
std::string logNotWritableLine(std::string_view path);

// The standard error box of a run without a window: the failure's message.
std::string errorBoxLine(std::string_view message);

// The main window that could not be built.
std::string windowNotBuiltLine(std::string_view message);

// /dev/null that could not be opened for a standard descriptor left closed.
std::string devNullLine(std::string_view systemWords);

// A system error for which the system has no words of its own.
std::string systemErrorText(unsigned long code);

// The close timer that the system would not give.
std::string noTimerText();

// A failure that came with no message of any kind.
std::string unknownFailureText();

}  // namespace core
