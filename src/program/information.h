// What the program prints when asked for information instead of a run: the
// usage, one text per platform (information_linux.cpp, information_win32.cpp),
// and the version, written by the one writer below on either platform.
#pragma once
#include <string>

#include "core/information_request.h"

namespace program {

// A short usage in the program's words, for --help.
std::string usageText();

// "kestrum-patch <version>", for --version.
std::string versionText();

// Writes the text asked for on standard output, as the program's every own
// write goes (a reader that has gone ends nothing in a signal); the exit
// status: 0, or 1 where it could not be written.
int printInformation(core::InformationRequest request);

}  // namespace program
