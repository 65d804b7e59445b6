// The program's start-up, written once for every toolkit: build the main
// window and the form from the stored layout, let FormCreate do the program's
// one job while the window is still hidden, show the window, run the message
// loop until the form closes.
#pragma once
#include "window/window.h"

namespace form {

// The exit code: 1 when the main form cannot be built (its window, its
// controls, or Timer1, which starts counting as its handler is bound; the
// toolkit has told the user why), 0 in every ordinary ending.
int RunProgram(window::Toolkit& toolkit);

}  // namespace form
