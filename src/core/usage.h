// What --help prints (German): the Linux program's usage, and the Windows
// programs' (kestrum-patch.exe and its console companion). The exit statuses
// and their outcomes come from core/outcome, as the runs themselves take them.
#pragma once
#include <string>

namespace core {

std::string linuxUsageText();
std::string windowsUsageText();

}  // namespace core
