#include "form/record_line.h"

#include "core/line_breaks.h"
#include "host/host.h"
#include "host/record.h"
#include "host/text.h"

namespace form {

namespace {

constexpr const char* kProgramName = "kestrum-patch";

// Every line break inside the path or the reason becomes " | ".
std::string onOneLine(const std::string& text) { return core::replaceLineBreaks(text, " | "); }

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
