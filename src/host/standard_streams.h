// The program's own writes on its standard output and standard error, for a
// run without a window and for its lines of record. Texts are UTF-8.
//
// POSIX writes the bytes, and a reader that has gone ends no run in SIGPIPE
// (host/posix/pipe_safe_write.h). Windows writes to a console in UTF-16
// (WriteConsoleW), so every name shows as it is, and to a pipe or a file in
// UTF-8; a window program started with no standard handles has nowhere to
// write, and that is no failure.
#pragma once
#include <string>
#include <string_view>

namespace host {

// Writes all of the text on standard output. "" when it was written (or
// there is no standard output to write to), otherwise why not, in the
// system's words.
std::string writeStandardOutput(std::string_view text);

// A line of the program's own on standard error, with its line break. Where
// standard error takes nothing the line is lost and the run goes on: there is
// nowhere else to say so.
void writeErrorLine(std::string_view line);

}  // namespace host
