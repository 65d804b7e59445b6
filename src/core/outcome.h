// The outcome of a run and everything that follows from it, in one place:
// the patch run makes it; Label1's suffix, the window's colour, the report,
// the record line, the terminal's exit status and --help all read it from
// here, the words (German, UTF-8) included.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/colors.h"

namespace core {

enum class OutcomeKind {
  Switched,     // the server made the database read-only
  NotSwitched,  // a step failed; the reason says which and why
  NoSuchFile,   // the existence test said no, so the server was never asked
};

// The outcome in the program's words: "korrigiert", "NICHT KORRIGIERT",
// "Datei nicht gefunden".
std::string outcomeWords(OutcomeKind kind);

// What Label1's caption gets appended: " korrigiert", " NICHT KORRIGIERT",
// nothing for a missing file.
std::string labelSuffix(OutcomeKind kind);

// The window's colour after the run; nothing where it keeps its colour. The
// close timer reads the colour, so this is also what decides the closing.
std::optional<TColor> windowColor(OutcomeKind kind);

// The exit status of a run without a window: 0 switched, 1 not switched, 2 no
// such file. A window's run ends with 0 whatever its outcome.
int terminalExitStatus(OutcomeKind kind);

// The outcome report, a few lines of plain text separated by '\n' that the
// backends only show (tooltip, clipboard, accessible description, the
// terminal's standard output):
//   Datei: <path>
//   Ergebnis: <outcome>
//   Grund: <reason>        (only when there is one; its own line breaks kept;
//                           "Warnung:" after a switch)
std::string reportText(std::string_view path, OutcomeKind kind, std::string_view reason);

}  // namespace core
