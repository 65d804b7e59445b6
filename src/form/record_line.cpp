#include "form/record_line.h"

#include "core/error_lines.h"
#include "core/line_breaks.h"
#include "host/host.h"
#include "host/record.h"

namespace form {

namespace {

// Every line break inside the path or the reason becomes " | ".
std::string onOneLine(const std::string& text) { return core::replaceLineBreaks(text, " | "); }

// A file that is not there is worth a look, not an alarm.
host::LogEntryType logEntryType(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Switched: return host::LogEntryType::Information;
    case OutcomeKind::NotSwitched: break;
    case OutcomeKind::NoSuchFile: return host::LogEntryType::Warning;
  }
  return host::LogEntryType::Error;
}

}  // namespace

std::string recordLine(const Outcome& outcome) {
  std::string line = std::string(core::kLinePrefix) + onOneLine(outcome.path) + ": " +
                     core::outcomeWords(outcome.kind);
  if (!outcome.reason.empty()) line += ": " + onOneLine(outcome.reason);
  return line;
}

std::string logEntry(const core::LocalTime& when, const std::string& line) {
  return core::iso8601(when) + " " + line + "\n";
}

void writeRecord(const Outcome& outcome) {
  const std::string line = recordLine(outcome);
  host::writeRecordLine(line);
  host::writeSystemLogEntry(logEntryType(outcome.kind), line);
  const auto logPath = host::environmentVariable(kLogVariable);
  if (!logPath || logPath->empty()) return;
  if (!host::appendToFile(*logPath, logEntry(host::localTimeNow(), line)))
    host::writeRecordLine(core::logNotWritableLine(onOneLine(*logPath)));
}

}  // namespace form
