// POSIX only: the program's own writes (the terminal's report, its lines on
// standard error, the log) where the reader may have gone.
//
// A write to a pipe whose reader has gone raises SIGPIPE, and its default
// action ends the process: `kestrum-patch db | true` would switch the
// database and then die of the signal, as if a signal had stopped the run.
// The program's writes keep the signal from the process and take EPIPE as a
// write error like any other. The disposition is left alone: what the client
// library and its engine do with SIGPIPE stays theirs.
#pragma once
#include <string_view>

#include "host/standard_streams.h"  // writeErrorLine and writeStandardOutput, written as writeAll writes

namespace host {

// Writes all of the text to the descriptor, going on after an interruption or
// a short write. SIGPIPE is held back in the calling thread for the write (it
// is a signal of the writing thread), and one that the write raised is taken
// before the thread's mask is restored. 0 when everything was written, else
// the errno of the failure (EPIPE for a reader that has gone).
int writeAll(int descriptor, std::string_view text);

}  // namespace host
