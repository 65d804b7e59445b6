#pragma once
#include <string>

#include "form/outcome.h"
#include "window/window.h"

namespace form {

// Tests whether the target exists and, if so, asks the server once to make it
// read-only; shows the outcome in the window's colour and Label1's text, and
// returns it with the reason of a failure.
Outcome PatchRun(const std::string& targetPath, window::Label& label1, window::Form& window);

}  // namespace form
