#include "form/outcome_report.h"

#include "core/line_breaks.h"
#include "host/text.h"

namespace form {

std::string reportText(const Outcome& outcome) {
  std::string text = host::localText("Datei: ") + core::replaceLineBreaks(outcome.path, "\n") + "\n" +
                     host::localText("Ergebnis: ") + outcomeWords(outcome.kind);
  if (!outcome.reason.empty())
    text += "\n" + host::localText("Grund: ") + core::replaceLineBreaks(outcome.reason, "\n");
  return text;
}

}  // namespace form
