// The outcome report: what the patch run did to which file, and why it failed.
// The backends only show it (tooltip, clipboard, accessible description, the
// terminal's standard output).
#pragma once
#include <string>

#include "form/outcome.h"

namespace form {

// A few lines of plain text, separated by '\n':
//   Datei: <path>
//   Ergebnis: <outcome>
//   Grund: <reason>        (only when there is one; its own line breaks kept)
std::string reportText(const Outcome& outcome);

}  // namespace form
