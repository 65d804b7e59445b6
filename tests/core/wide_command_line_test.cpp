// The Windows program reads its command line in UTF-16. For every command
// line that a code page can hold, it must find exactly the arguments that
// the same line read in that code page gives. The code pages' own tables
// come from the system's iconv (CP1252, CP932), not from the program.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.h"
#include "code_pages.h"
#include "command_line_cases.h"
#include "core/command_line.h"

namespace {

using testdata::SplitCase;

// The text converted by iconv, or nothing where the target cannot hold it.
std::optional<std::string> convert(const char* to, const char* from, std::string_view text) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(text);
  std::string out(text.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

const char* codePageOf(const SplitCase& c) { return c.cp932 ? "CP932" : "CP1252"; }

std::optional<std::u16string> toUtf16(const SplitCase& c, std::string_view text) {
  const std::optional<std::string> bytes = convert("UTF-16LE", codePageOf(c), text);
  if (!bytes) return std::nullopt;
  std::u16string units(bytes->size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>((*bytes)[2 * i]) |
                                     (static_cast<unsigned char>((*bytes)[2 * i + 1]) << 8));
  return units;
}

std::optional<std::string> fromUtf16(const SplitCase& c, std::u16string_view units) {
  std::string bytes;
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return convert(codePageOf(c), "UTF-16LE", bytes);
}

class WideCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WideCommandLine, GivesTheCodePagesArguments) {
  const SplitCase& c = GetParam();
  const std::optional<std::u16string> wide = toUtf16(c, c.text);
  if (!wide) GTEST_SKIP() << "the text is not one that " << codePageOf(c) << " can hold";

  const core::LeadByteSet leadBytes = c.cp932 ? testdata::cp932LeadBytes() : core::LeadByteSet{};
  const std::vector<std::string> narrow = core::splitCommandLine(c.text, leadBytes);
  std::vector<std::string> fromWide;
  for (const std::u16string& token : core::splitCommandLine(*wide)) {
    const std::optional<std::string> bytes = fromUtf16(c, token);
    ASSERT_TRUE(bytes.has_value()) << "a wide token the code page cannot hold";
    fromWide.push_back(*bytes);
  }
  EXPECT_EQ(fromWide, narrow);
}

INSTANTIATE_TEST_SUITE_P(Cases, WideCommandLine, ::testing::ValuesIn(testdata::splitCases()),
                         testdata::ByNameField{});

// What no code page can write: the wide split keeps such characters whole,
// where a code page's best fit would have put another in their place.
TEST(WideCommandLine, KeepsCharactersNoCodePageHolds) {
  const std::u16string line = u"\"C:\\kp.exe\" \"D:\\\u0100nna\\\u0401\u043B\u043A\u0430.fdb\"";
  EXPECT_EQ(core::splitCommandLine(line),
            (std::vector<std::u16string>{u"C:\\kp.exe", u"D:\\\u0100nna\\\u0401\u043B\u043A\u0430.fdb"}));
  // A surrogate pair and a lone surrogate are ordinary units.
  const std::u16string pair = u"p \U0001F600 \xD800x";
  EXPECT_EQ(core::splitCommandLine(pair), (std::vector<std::u16string>{u"p", u"\U0001F600", u"\xD800x"}));
}

}  // namespace
