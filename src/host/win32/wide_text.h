// Windows only: the program's UTF-8 and the system's UTF-16, converted
// without loss in both directions (core/unicode.h), so that a name the
// system gave comes back to it unchanged.
#pragma once
#include <string>
#include <string_view>

namespace host {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);

}  // namespace host
