// The lines on standard error about where the Firebird engine's locks go,
// in the program's words (German), the system's words quoted as they come.
#pragma once
#include <string>
#include <string_view>

#include "core/lock_directory.h"

namespace core {

// XDG_RUNTIME_DIR wanted for the locks and passed over, with why and where
// the locks go instead; "" where it was not passed over.
std::string runtimeDirectoryPassedOverLine(const LockEnvironment& found);

// The private lock directory that could not be had, each with its reason.
std::string lockDirectoryNotMadeLine(std::string_view directory, std::string_view systemWords);
std::string lockDirectoryParentOpenLine(std::string_view parent);
std::string lockDirectoryNotPrivateLine(std::string_view directory);

}  // namespace core
