// What the program prints when asked for information instead of a run: the
// usage its main names (core/usage.h) or the version, written by the one
// writer below on either platform.
#pragma once
#include <string>

#include "core/information_request.h"

namespace program {

// "kestrum-patch <version>", for --version.
std::string versionText();

// Writes what was asked for, `usage` or the version, on standard output, as
// the program's every own write goes (a reader that has gone ends nothing
// in a signal); the exit status: 0, or 1 where it could not be written.
int printInformation(core::InformationRequest request, const std::string& usage);

}  // namespace program
