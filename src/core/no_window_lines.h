// The Linux program's lines on standard error about the window it did not
// show: why the run went to the terminal, in the program's words (German);
// the system's and the libraries' words quoted as they come.
#pragma once
#include <string>
#include <string_view>

#include "core/presentation.h"

namespace core {

// The line on standard error that says why the run went to the terminal,
// from the report of the road to a window and the displays found, or ""
// where nothing needs saying.
std::string noWindowLine(const NoWindow& why, const DisplayEnvironment& found);

// Qt could not start its platform after all, once it had begun (a display
// gone between the check and the start): the run ends there, with Qt's words.
std::string qtNotStartedLine(std::string_view qtWords);

}  // namespace core
