#include "form/outcome.h"

#include "host/text.h"

namespace form {

std::string outcomeWords(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return host::localText("korrigiert");
    case OutcomeKind::NotSwitched: return host::localText("NICHT KORRIGIERT");
    case OutcomeKind::NoSuchFile: return host::localText("Datei nicht gefunden");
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

int terminalExitStatus(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return 0;
    case OutcomeKind::NotSwitched: break;
    case OutcomeKind::NoSuchFile: return 2;
  }
  return 1;
}

}  // namespace form
