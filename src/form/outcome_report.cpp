/*
 * Builds the report as Datei and Ergebnis lines, plus a Grund line when there is a reason, passing
 * the path and the reason through replaceLineBreaks with "\n".
 */
#include "form/outcome_report.h"

#include "core/line_breaks.h"

namespace form {

std::string reportText(const Outcome& outcome) {
  std::string text = std::string("Datei: ") + core::replaceLineBreaks(outcome.path, "\n") + "\n" +
                     "Ergebnis: " + outcomeWords(outcome.kind);
  if (!outcome.reason.empty())
    text += "\nGrund: " + core::replaceLineBreaks(outcome.reason, "\n");
  return text;
}

}  // namespace form
