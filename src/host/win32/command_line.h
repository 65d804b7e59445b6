// Windows only: the process's command line, which the program reads itself.
#pragma once
#include <string>
#include <vector>

namespace host {

// Every token of GetCommandLineW, split by the program's own rules
// (core::splitCommandLine), in UTF-8: the program's own name first.
std::vector<std::string> commandLineTokens();

}  // namespace host
