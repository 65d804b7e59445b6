#include "core/outcome.h"

#include "core/line_breaks.h"

namespace core {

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

std::optional<TColor> windowColor(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return clGreen;
    case OutcomeKind::NotSwitched: return clRed;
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

std::string reportText(std::string_view path, OutcomeKind kind, std::string_view reason) {
  std::string text = "Datei: " + replaceLineBreaks(path, "\n") + "\nErgebnis: " + outcomeWords(kind);
  // A switch's reason is a warning: it went through, but not as asked.
  const char* label = kind == OutcomeKind::Switched ? "\nWarnung: " : "\nGrund: ";
  if (!reason.empty()) text += label + replaceLineBreaks(reason, "\n");
  return text;
}

}  // namespace core
