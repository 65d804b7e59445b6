#include "core/locale_choice.h"

namespace core {

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A locale name's codeset, "language_TERRITORY.codeset@modifier", compared
// as glibc normalizes it: case and punctuation do not count.
bool namesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string normalized;
  for (const char c : codeset)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) normalized += lowered(c);
  return normalized == "utf8";
}

}  // namespace

std::optional<std::string> characterTypeLocaleToSet(const LocaleEnvironment& found) {
  // The first of the three that is set names the character type, as setlocale reads them.
  const std::string& named = !found.lcAll.empty() ? found.lcAll : !found.lcCtype.empty() ? found.lcCtype : found.lang;
  if (named.empty()) return std::string(kUtf8CharacterType);
  if (!found.namedLocaleLoads && namesUtf8(named)) return std::string(kUtf8CharacterType);
  return std::nullopt;
}

}  // namespace core
