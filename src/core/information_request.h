// A request for information (--help, --version) instead of a run.
#pragma once
#include <string>
#include <vector>

namespace core {

enum class InformationRequest { None, Help, Version };

// Which spellings ask for information: "--help" and "--version" everywhere;
// Windows' own "/?" as well, where no file name can be "?".
enum class InformationSwitches { Posix, Windows };

// "--help" or "--version" as the one argument (tokens: the program's name
// first). A file of that name is reached as "./--help" (".\--help").
InformationRequest informationRequest(const std::vector<std::string>& tokens,
                                      InformationSwitches switches = InformationSwitches::Posix);

}  // namespace core
