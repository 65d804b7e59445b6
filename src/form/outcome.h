// The outcome of the patch run, and everything that follows from it, in one
// place: the patch run makes it; the label, the window's colour, the report,
// the record line and the terminal's exit status all read it from here.
#pragma once
#include <optional>
#include <string>

#include "core/colors.h"

namespace form {

enum class OutcomeKind {
  Switched,     // the server made the database read-only
  NotSwitched,  // a step failed; the reason says which and why
  NoSuchFile,   // the existence test said no, so the server was never asked
};

struct Outcome {
  std::string path;  // the target path as the program used it (UTF-8)
  OutcomeKind kind;
  std::string reason;  // the caught error's message (UTF-8); empty unless not switched
};

// The outcome in the program's words: "korrigiert", "NICHT KORRIGIERT",
// "Datei nicht gefunden" (UTF-8).
std::string outcomeWords(OutcomeKind kind);

// What Label1's caption gets appended: " korrigiert", " NICHT KORRIGIERT",
// nothing for a missing file (UTF-8).
std::string labelSuffix(OutcomeKind kind);

// The window's colour after the run; nothing where it keeps its colour. The
// close timer reads the colour, so this is also what decides the closing.
std::optional<core::TColor> windowColor(OutcomeKind kind);

// The exit status of a run without a window: 0 switched, 1 not switched, 2 no
// such file. A window's run ends with 0 whatever its outcome.
int terminalExitStatus(OutcomeKind kind);

}  // namespace form
