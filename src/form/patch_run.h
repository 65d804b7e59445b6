#pragma once
#include <string>

#include "form/outcome.h"

namespace form {

// The program's one piece of work, apart from any window: tests whether the
// target exists and, if it does, asks the server once to make it read-only.
// Returns the outcome, with the reason of a failure or the warning of a
// switch the engine refused and the database shows all the same; every
// failure of the attempt, of whatever kind, ends there.
Outcome PatchRun(const std::string& targetPath);

}  // namespace form
