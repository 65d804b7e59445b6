// Every line the program writes on standard error in its own words, worded in
// this one place, in German as its window, its report and its --help are.
// The system's, the loader's and Firebird's words are quoted in them as they
// come. (The record line, "kestrum-patch: <file>: <outcome>", is the
// record's format and lives with the record, form/record_line.)
#pragma once
#include <string>
#include <string_view>

#include "core/lock_directory.h"
#include "core/presentation.h"
#include "core/window_unavailable.h"

namespace core {

// What every line of the program's own begins with.
inline constexpr std::string_view kLinePrefix = "kestrum-patch: ";

// The line on standard error that says why the run went to the terminal, or
// "" where nothing needs saying.
std::string noWindowLine(const PresentationChoice& choice, const DisplayEnvironment& found);

// The same line where a window was to be started and could not be (the
// window module, the platform plugin, a display that refuses).
std::string noWindowLine(const WindowUnavailable& found);

// Qt could not start its platform after all, once it had begun (a display
// gone between the check and the start): the run ends there, with Qt's words.
std::string qtNotStartedLine(std::string_view qtWords);

// XDG_RUNTIME_DIR wanted for the locks and passed over, with why and where
// the locks go instead; "" where it was not passed over.
std::string runtimeDirectoryPassedOverLine(const LockEnvironment& found);

// The private lock directory that could not be had, each with its reason.
std::string lockDirectoryNotMadeLine(std::string_view directory, std::string_view systemWords);
std::string lockDirectoryParentOpenLine(std::string_view parent);
std::string lockDirectoryNotPrivateLine(std::string_view directory);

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

}  // namespace core
