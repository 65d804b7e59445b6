#include "form/outcome_report.h"

#include "host/text.h"

namespace form {

namespace {

// The server joins its texts with CR LF; the report breaks lines with '\n' alone.
std::string withNewlines(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string outcomeWords(Outcome outcome) {
  switch (outcome) {
    case Outcome::Switched: return host::localText("korrigiert");
    case Outcome::NotSwitched: return host::localText("NICHT KORRIGIERT");
    case Outcome::NoSuchFile: return host::localText("Datei nicht gefunden");
  }
  return {};
}

std::string reportText(const OutcomeReport& report) {
  std::string text = host::localText("Datei: ") + withNewlines(report.path) + "\n" +
                     host::localText("Ergebnis: ") + outcomeWords(report.outcome);
  if (!report.reason.empty()) text += "\n" + host::localText("Grund: ") + withNewlines(report.reason);
  return text;
}

}  // namespace form
