#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/lead_bytes.h"

namespace core {

// Splits a Windows command line into its tokens: separators are codes 1 to
// 32, double quotes open and close quoted stretches and are never kept, there
// is no escape character. The text ends at its first NUL. The first token is
// the program's own name, read from the text's first character on, and kept
// even when it is empty ("" or a leading separator); after it, a token that
// is empty once its quotes are gone is dropped.
//
// The narrow form reads the text in an ANSI code page, a double-byte
// character being one step. The wide form reads UTF-16, where no unit of a
// character other than these ASCII codes can be mistaken for them; for every
// text that a code page can hold, both give the same tokens.
std::vector<std::string> splitCommandLine(std::string_view text, const LeadByteSet& leadBytes);
std::vector<std::u16string> splitCommandLine(std::u16string_view text);

// POSIX: the argument vector as the caller split it, the program's name
// first, even an empty one; after it an empty argument is dropped, as an
// empty token is on Windows.
std::vector<std::string> argumentTokens(int argc, const char* const* argv);

}  // namespace core
