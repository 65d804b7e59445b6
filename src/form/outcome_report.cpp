#include "form/outcome_report.h"

#include "core/line_breaks.h"
#include "host/text.h"

namespace form {

std::string outcomeWords(Outcome outcome) {
  switch (outcome) {
    case Outcome::Switched: return host::localText("korrigiert");
    case Outcome::NotSwitched: return host::localText("NICHT KORRIGIERT");
    case Outcome::NoSuchFile: return host::localText("Datei nicht gefunden");
  }
  return {};
}

std::string reportText(const OutcomeReport& report) {
  std::string text = host::localText("Datei: ") + core::replaceLineBreaks(report.path, "\n") + "\n" +
                     host::localText("Ergebnis: ") + outcomeWords(report.outcome);
  if (!report.reason.empty())
    text += "\n" + host::localText("Grund: ") + core::replaceLineBreaks(report.reason, "\n");
  return text;
}

}  // namespace form
