// kestrum-patch.com: the Windows program for the console and for scripts,
// built from the same sources for the console subsystem. Because cmd and
// PowerShell try ".COM" before ".EXE", "kestrum-patch <file>" starts it.
// It never shows a window: the report goes to standard output, the record
// line to standard error, and the outcome is the exit status (0 switched,
// 1 not switched, 2 no such file). Ctrl+C and Ctrl+Break end it at once.
// Asked for --help, /? or --version, it prints and ends.
#include <string>
#include <utility>
#include <vector>

#include "core/information_request.h"
#include "core/usage.h"
#include "form/start_up.h"
#include "host/win32/command_line.h"
#include "host/win32/console_interrupt.h"
#include "program/information.h"
#include "window/terminal/terminal_form.h"

int main() {
  host::endOnConsoleInterrupt();
  std::vector<std::string> commandLine = host::commandLineTokens();
  if (const auto request = core::informationRequest(commandLine, core::InformationSwitches::Windows);
      request != core::InformationRequest::None)
    return program::printInformation(request, core::windowsUsageText());
  window::terminal::TerminalToolkit toolkit;
  return form::RunProgram(toolkit, core::Presentation::Terminal, std::move(commandLine));
}
