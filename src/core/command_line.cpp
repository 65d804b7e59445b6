#include "core/command_line.h"

#include <cstddef>
#include <type_traits>

namespace core {

namespace {

template <typename Char>
bool isSeparator(Char c) {
  const auto code = static_cast<std::make_unsigned_t<Char>>(c);
  return code >= 1 && code <= 32;
}

// characterLength(text, i): the units that make up the character starting at i.
template <typename Char, typename CharacterLength>
std::vector<std::basic_string<Char>> split(std::basic_string_view<Char> text, CharacterLength characterLength) {
  if (const std::size_t nul = text.find(Char{0}); nul != std::basic_string_view<Char>::npos)
    text = text.substr(0, nul);

  std::vector<std::basic_string<Char>> tokens;
  if (text.empty()) return tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    // The program's name starts at the first character, as Windows' own
    // runtime reads it: a separator there ends an empty name.
    const bool programName = tokens.empty();
    if (!programName) {
      while (i < text.size() && isSeparator(text[i])) ++i;
      if (i == text.size()) break;
    }

    std::basic_string<Char> token;
    bool quoted = false;
    while (i < text.size()) {
      const std::size_t len = characterLength(text, i);
      if (len == 1) {
        const Char c = text[i];
        if (c == Char{'"'}) {
          quoted = !quoted;
          ++i;
          continue;
        }
        if (!quoted && isSeparator(c)) break;
      }
      token.append(text.substr(i, len));
      i += len;
    }
    // The program's name is always the first token, even an empty one, so
    // that the argument after it is never taken for it. After it, a token
    // made only of quotes counts as nothing at all, not as an empty argument.
    if (programName || !token.empty()) tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view text, const LeadByteSet& leadBytes) {
  // A lead byte takes the next byte with it unless the text ends there, as CharNextA does.
  return split(text, [&leadBytes](std::string_view t, std::size_t i) -> std::size_t {
    return leadBytes.contains(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
  });
}

std::vector<std::string> argumentTokens(int argc, const char* const* argv) {
  std::vector<std::string> tokens;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i)
    if (i == 0 || argv[i][0] != '\0') tokens.emplace_back(argv[i]);
  return tokens;
}

std::vector<std::u16string> splitCommandLine(std::u16string_view text) {
  return split(text, [](std::u16string_view, std::size_t) -> std::size_t { return 1; });
}

}  // namespace core
