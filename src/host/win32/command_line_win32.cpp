// The command line is taken from GetCommandLineW and split by the program's
// own rules (core::splitCommandLine), not by the C runtime's argv, because the
// runtime's rules (backslash escapes, "" inside quotes) differ from them.
// Reading it in UTF-16 keeps every name as the user gave it: the ANSI form
// would hand over a best-fit look-alike or '?' for a character outside the
// code page.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/unicode.h"
#include "host/win32/command_line.h"

namespace host {

std::vector<std::string> commandLineTokens() {
  const wchar_t* text = GetCommandLineW();
  const std::u16string line = text != nullptr ? std::u16string(text, text + wcslen(text)) : std::u16string();
  std::vector<std::string> tokens;
  for (const std::u16string& token : core::splitCommandLine(line)) tokens.push_back(core::utf16ToUtf8(token));
  return tokens;
}

}  // namespace host
