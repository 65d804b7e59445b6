// POSIX only: descriptors 0, 1 and 2 open before anything opens a file.
//
// A caller may start the program with one of them closed (`2>&-`, or a
// service manager that closes them). The next file opened then takes that
// number: the embedded engine's lock file, or the database itself. Whatever
// the program writes as its report or record line, and whatever a library
// writes to its standard error, lands inside that file. So before any
// library, thread or signal descriptor opens anything, each one that is
// closed is opened on /dev/null: 0 for reading, 1 and 2 for writing.
//
// The Windows programs need no such guard: a file they open gets a handle of
// its own, never one of the standard handles, which stay what the caller
// gave, whether the window program's (often none) or the console
// companion's.
#pragma once

namespace host {

// Opens each closed one of 0, 1 and 2 on /dev/null. Where /dev/null cannot be
// opened the run would be unsafe: the process ends with status 1 before
// anything is touched, saying why on standard error where that is open.
void openClosedStandardDescriptors();

}  // namespace host
