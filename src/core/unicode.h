// UTF-16 and UTF-8, the two forms a name takes on its way through the
// Windows program: the system speaks UTF-16, everything inside the program
// is UTF-8 on both platforms.
//
// Windows names are sequences of 16-bit units that need not be valid UTF-16:
// a file system may hold a name with a lone surrogate. Such a unit is kept as
// the three bytes that UTF-8 would give its code point (the "WTF-8" form), so
// that converting back yields the very name the system gave, never a
// look-alike with a replacement character in its place.
#pragma once
#include <string>
#include <string_view>

namespace core {

// Every unit kept: pairs become four bytes, lone surrogates three.
std::string utf16ToUtf8(std::u16string_view text);

// The inverse of utf16ToUtf8, lone surrogates included. A byte that begins no
// well-formed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// Strict UTF-8: shortest forms only, no surrogate code points, nothing above
// U+10FFFF. What a receiver that expects UTF-8 accepts.
bool isValidUtf8(std::string_view text);

}  // namespace core
