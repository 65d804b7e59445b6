#include "window/terminal/terminal_form.h"

#include <cstdio>

namespace window::terminal {

namespace {

void writeLine(std::FILE* stream, const std::string& text) {
  const std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

TerminalForm::TerminalForm(const core::FormLayout& stored)
    : bounds_(stored.bounds),
      color_(stored.color),
      label1_(std::string(stored.label1.caption)),
      label2_(std::string(stored.label2.caption)) {}

void TerminalForm::showErrorBox(const std::string& message) { writeLine(stderr, "kestrum-patch: " + message); }

void TerminalForm::showReport(const std::string& report) { writeLine(stdout, report); }

std::unique_ptr<window::MainWindow> TerminalToolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<TerminalForm>(stored);
}

void TerminalToolkit::reportBuildFailure(const std::string& message) {
  writeLine(stderr, "kestrum-patch: " + message);
}

}  // namespace window::terminal
