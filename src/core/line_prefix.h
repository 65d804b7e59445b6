// What every line of the program's own begins with, on standard error, in
// the trace and in the record: the program's name, as tools that read such
// lines expect.
#pragma once
#include <string>
#include <string_view>

namespace core {

inline constexpr std::string_view kLinePrefix = "kestrum-patch: ";

// The text as one of the program's own lines.
inline std::string ownLine(std::string_view text) { return std::string(kLinePrefix) + std::string(text); }

}  // namespace core
