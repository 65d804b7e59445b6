#include "window/terminal/terminal_form.h"

#include <unistd.h>

#include <cstring>

#include "host/posix/pipe_safe_write.h"

namespace window::terminal {

TerminalForm::TerminalForm(const core::FormLayout& stored)
    : bounds_(stored.bounds),
      color_(stored.color),
      label1_(std::string(stored.label1.caption)),
      label2_(std::string(stored.label2.caption)) {}

void TerminalForm::showErrorBox(const std::string& message) { host::writeErrorLine("kestrum-patch: " + message); }

// A report that nobody can read changes nothing about the run: its outcome
// is still the exit status, and standard error says what became of the report.
void TerminalForm::showReport(const std::string& report) {
  if (const int error = host::writeAll(STDOUT_FILENO, report + "\n"); error != 0)
    host::writeErrorLine(std::string("kestrum-patch: Bericht nicht geschrieben: ") + std::strerror(error));
}

std::unique_ptr<window::MainWindow> TerminalToolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<TerminalForm>(stored);
}

void TerminalToolkit::reportBuildFailure(const std::string& message) {
  host::writeErrorLine("kestrum-patch: " + message);
}

}  // namespace window::terminal
