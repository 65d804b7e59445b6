// The character type the Linux program runs in, which the client library
// converts paths with.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct LocaleEnvironment {
  std::string lcAll;    // LC_ALL
  std::string lcCtype;  // LC_CTYPE
  std::string lang;     // LANG
  // Whether the character-type locale these name can be loaded on this
  // system (setlocale(LC_CTYPE, "") succeeded).
  bool namedLocaleLoads = true;
};

// The character-type locale to use, or nothing to keep the environment's.
// Where the user set no locale at all, the C locale would make every byte
// above 127 in a path untranslatable; then UTF-8, as current tool chains take
// the plain C locale to mean. Where the user named a UTF-8 locale this system
// lacks (LANG=de_DE.UTF-8 passed on by ssh to a minimal host), the process
// would fall back to C all the same, against the user's evident wish: then
// C.UTF-8 too. Any other locale the user set is kept, also a missing one.
std::optional<std::string> characterTypeLocaleToSet(const LocaleEnvironment& found);

inline constexpr std::string_view kUtf8CharacterType = "C.UTF-8";

}  // namespace core
