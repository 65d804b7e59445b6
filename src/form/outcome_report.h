// The outcome report: what the patch run did to which file, and why it failed.
// Built once here from what the patch run caught; the backends only show it
// (tooltip, clipboard, accessible description) and the record line repeats it.
#pragma once
#include <string>

namespace form {

enum class Outcome {
  Switched,     // the server made the database read-only
  NotSwitched,  // a step failed; the reason says which and why
  NoSuchFile,   // the existence test said no, so the server was never asked
};

struct OutcomeReport {
  std::string path;  // the target path as the program used it (local text)
  Outcome outcome;
  std::string reason;  // the caught error's message (local text); empty unless not switched
};

// The outcome in the window's words: "korrigiert", "NICHT KORRIGIERT",
// "Datei nicht gefunden" (local text).
std::string outcomeWords(Outcome outcome);

// A few lines of plain text, separated by '\n':
//   Datei: <path>
//   Ergebnis: <outcome>
//   Grund: <reason>        (only when there is one; its own line breaks kept)
std::string reportText(const OutcomeReport& report);

}  // namespace form
