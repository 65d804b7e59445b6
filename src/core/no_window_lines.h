// The Linux program's lines on standard error about the window it did not
// show: why the run went to the terminal, in the program's words (German);
// the system's and the libraries' words quoted as they come.
#pragma once
#include <string>
#include <string_view>

#include "core/presentation.h"
#include "core/window_unavailable.h"

namespace core {

// The line on standard error that says why the run went to the terminal, or
// "" where nothing needs saying.
std::string noWindowLine(const PresentationChoice& choice, const DisplayEnvironment& found);

// The same line where a window was to be started and could not be (the
// window module, the platform plugin, a display that refuses).
std::string noWindowLine(const WindowUnavailable& found);

// Qt could not start its platform after all, once it had begun (a display
// gone between the check and the start): the run ends there, with Qt's words.
std::string qtNotStartedLine(std::string_view qtWords);

}  // namespace core
