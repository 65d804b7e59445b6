/*
 * Maps each outcome kind to its German words, the label's suffix, the window's colour and the
 * terminal's exit status; NoSuchFile gets no suffix and no colour.
 */
#include "form/outcome.h"


namespace form {

std::string outcomeWords(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return "korrigiert";
    case OutcomeKind::NotSwitched: return "NICHT KORRIGIERT";
    case OutcomeKind::NoSuchFile: return "Datei nicht gefunden";
  }
  return {};
}

std::string labelSuffix(OutcomeKind kind) {
  // A missing file leaves the label as the target's parts made it.
  if (kind == OutcomeKind::NoSuchFile) return {};
  return " " + outcomeWords(kind);
}

std::optional<core::TColor> windowColor(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return core::clGreen;
    case OutcomeKind::NotSwitched: return core::clRed;
    case OutcomeKind::NoSuchFile: break;
  }
  return std::nullopt;
}

// Switched gives 0 and a missing file 2; NotSwitched, like any value outside the enumeration,
// falls through to 1.
int terminalExitStatus(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return 0;
    case OutcomeKind::NotSwitched: break;
    case OutcomeKind::NoSuchFile: return 2;
  }
  return 1;
}

}  // namespace form
