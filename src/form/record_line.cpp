#include "form/record_line.h"

#include "core/error_lines.h"
#include "core/line_breaks.h"
#include "host/host.h"
#include "host/record.h"

namespace form {

namespace {

// Every line break inside the path or the reason becomes " | ".
std::string onOneLine(const std::string& text) { return core::replaceLineBreaks(text, " | "); }

// A switch that the engine refused although the database shows it keeps its
// warning in the log, as an entry of its own.
host::LogEntryType logEntryType(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::Switched:
      return outcome.reason.empty() ? host::LogEntryType::Switched : host::LogEntryType::SwitchedWithWarning;
    case OutcomeKind::NotSwitched: break;
    case OutcomeKind::NoSuchFile: return host::LogEntryType::NoSuchFile;
  }
  return host::LogEntryType::NotSwitched;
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
  host::writeSystemLogEntry(logEntryType(outcome), line);
  const auto logPath = host::environmentVariable(kLogVariable);
  if (!logPath || logPath->empty()) return;
  if (!host::appendToFile(*logPath, logEntry(host::localTimeNow(), line)))
    host::writeRecordLine(core::logNotWritableLine(onOneLine(*logPath)));
}

}  // namespace form
