// The program's start-up, written once for every toolkit: build the main
// window and the form from the stored layout, let FormCreate do the program's
// one job while the window is still hidden, show the window, run the message
// loop until the form closes.
#pragma once
#include <string>
#include <vector>

#include "core/presentation.h"
#include "window/window.h"

namespace form {

// The exit code: 1 when the main form cannot be built (its window, its
// controls, or Timer1, which starts counting as its handler is bound; why is
// said on standard error, and by the toolkit where it can show it).
// Otherwise a window's run ends with 0
// whatever its outcome, and a terminal's run with the outcome's status
// (core::terminalExitStatus): 1 when the creation handler failed before an
// outcome.
// commandLine: every token of the command line as the entry took it, the
// program's own name first.
int RunProgram(window::Toolkit& toolkit, core::Presentation presentation, std::vector<std::string> commandLine);

}  // namespace form
