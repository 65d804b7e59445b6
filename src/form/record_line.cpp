#include "form/record_line.h"

#include "host/record.h"
#include "host/text.h"

namespace form {

namespace {

constexpr const char* kProgramName = "kestrum-patch";

std::string onOneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += " | ";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string recordLine(const OutcomeReport& report) {
  std::string line = host::localText(kProgramName) + ": " + onOneLine(report.path) + ": " +
                     outcomeWords(report.outcome);
  if (!report.reason.empty()) line += ": " + onOneLine(report.reason);
  return line;
}

std::string logEntry(const core::LocalTime& when, const std::string& line) {
  return core::iso8601(when) + " " + line + "\n";
}

void writeRecord(const OutcomeReport& report) {
  const std::string line = recordLine(report);
  host::writeDebugLine(line);
  const auto logPath = host::environmentVariable(kLogVariable);
  if (!logPath || logPath->empty()) return;
  if (!host::appendToFile(*logPath, logEntry(host::localTimeNow(), line)))
    host::writeDebugLine(host::localText(kProgramName) + host::localText(": Protokolldatei nicht beschreibbar: ") +
                         onOneLine(*logPath));
}

}  // namespace form
