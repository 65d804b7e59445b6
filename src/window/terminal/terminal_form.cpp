#include "window/terminal/terminal_form.h"

#include <unistd.h>

#include <cstring>

#include "host/posix/pipe_safe_write.h"

namespace window::terminal {

namespace {

// The errno of a failed write, 0 when all of the line was written.
int writeLine(int descriptor, const std::string& text) { return host::writeAll(descriptor, text + "\n"); }

}  // namespace

TerminalForm::TerminalForm(const core::FormLayout& stored)
    : bounds_(stored.bounds),
      color_(stored.color),
      label1_(std::string(stored.label1.caption)),
      label2_(std::string(stored.label2.caption)) {}

void TerminalForm::showErrorBox(const std::string& message) {
  writeLine(STDERR_FILENO, "kestrum-patch: " + message);
}

// A report that nobody can read changes nothing about the run: its outcome
// is still the exit status, and standard error says what became of the report.
void TerminalForm::showReport(const std::string& report) {
  if (const int error = writeLine(STDOUT_FILENO, report); error != 0)
    writeLine(STDERR_FILENO, std::string("kestrum-patch: Bericht nicht geschrieben: ") + std::strerror(error));
}

std::unique_ptr<window::MainWindow> TerminalToolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<TerminalForm>(stored);
}

void TerminalToolkit::reportBuildFailure(const std::string& message) {
  writeLine(STDERR_FILENO, "kestrum-patch: " + message);
}

}  // namespace window::terminal
