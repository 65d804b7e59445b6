// What the program prints when asked for information instead of a run: one
// text per platform (information_linux.cpp, information_win32.cpp).
#pragma once
#include <string>

namespace program {

// A short usage in the program's words, for --help.
std::string usageText();

// "kestrum-patch <version>", for --version.
std::string versionText();

}  // namespace program
