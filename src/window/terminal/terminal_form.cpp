#include "window/terminal/terminal_form.h"

#include "core/error_lines.h"
#include "host/standard_streams.h"

namespace window::terminal {

TerminalForm::TerminalForm(const core::FormLayout& stored)
    : bounds_(stored.bounds),
      color_(stored.color),
      label1_(std::string(stored.label1.caption)),
      label2_(std::string(stored.label2.caption)) {}

void TerminalForm::showErrorBox(const std::string& message) { host::writeErrorLine(core::errorBoxLine(message)); }

// A report that nobody can read changes nothing about the run: its outcome
// is still the exit status, and standard error says what became of the report.
void TerminalForm::showReport(const std::string& report) {
  if (const std::string why = host::writeStandardOutput(report + "\n"); !why.empty())
    host::writeErrorLine(core::reportNotWrittenLine(why));
}

std::unique_ptr<window::MainWindow> TerminalToolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<TerminalForm>(stored);
}

// Standard error, where a terminal's run says it, has the line already.
void TerminalToolkit::reportBuildFailure(const std::string& /*message*/) {}

}  // namespace window::terminal
