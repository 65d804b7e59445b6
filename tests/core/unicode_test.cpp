// UTF-16 to UTF-8 and back: every unit a Windows name may hold survives the
// round trip, lone surrogates included, and strict UTF-8 is told apart from
// what only the program's own form holds.
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"

namespace {

// Each row must convert both ways: units into bytes and bytes back into the same units. strictUtf8
// says whether isValidUtf8 accepts the bytes.
struct ConversionCase {
  const char* name;
  std::u16string units;
  std::string bytes;
  bool strictUtf8;
};

using testdata::PrintTo;

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, BothWaysAndStrictness) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(core::utf16ToUtf8(c.units), c.bytes);
  EXPECT_EQ(core::utf8ToUtf16(c.bytes), c.units);
  // A lone surrogate becomes a three-byte sequence and round-trips, but the strict check rejects
  // it: U+D800 gives ED A0 80 and U+DC00 gives ED B0 80. A low surrogate followed by a high one is
  // no pair, so each unit is encoded alone.
  EXPECT_EQ(core::isValidUtf8(c.bytes), c.strictUtf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Conversion,
    ::testing::Values(ConversionCase{"Empty", u"", "", true},
                      ConversionCase{"Ascii", u"D:\\a.fdb", "D:\\a.fdb", true},
                      ConversionCase{"TwoBytes", u"M\u00FCller", "M\xC3\xBCller", true},
                      ConversionCase{"MacronIsNotItsLookAlike", u"\u0100nna", "\xC4\x80nna", true},
                      ConversionCase{"Cyrillic", u"\u0401\u043B", "\xD0\x81\xD0\xBB", true},
                      ConversionCase{"ThreeBytes", u"\u8868", "\xE8\xA1\xA8", true},
                      ConversionCase{"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80", true},
                      ConversionCase{"LoneHighSurrogate", u"a\xD800" "b", "a\xED\xA0\x80" "b", false},
                      ConversionCase{"LoneLowSurrogateAtEnd", u"a\xDC00", "a\xED\xB0\x80", false},
                      ConversionCase{"LowBeforeHighIsTwoLoneUnits", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80", false}),
    testdata::ByNameField{});

struct MalformedCase {
  const char* name;
  std::string bytes;
  // For example, "a\xC3" cut short at the end gives "a" and one U+FFFD.
  std::u16string units;  // each byte that begins no sequence is U+FFFD
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, NeitherStrictNorSilentlyDropped) {
  const MalformedCase& c = GetParam();
  EXPECT_FALSE(core::isValidUtf8(c.bytes));
  // Malformed input must fail the strict check and still decode to U+FFFD per offending byte
  // rather than vanish. The overlong C0 AF gives two replacements, and F4 90 80 80, which lies
  // beyond U+10FFFF, gives four.
  EXPECT_EQ(core::utf8ToUtf16(c.bytes), c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Malformed,
    ::testing::Values(MalformedCase{"Cp1252Umlaut", "M\xFCller", u"M\uFFFDller"},
                      MalformedCase{"TruncatedAtEnd", "a\xC3", u"a\uFFFD"},
                      MalformedCase{"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      MalformedCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      MalformedCase{"LoneContinuation", "\x80x", u"\uFFFDx"}),
    testdata::ByNameField{});

}  // namespace
