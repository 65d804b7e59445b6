// Byte encodings of the service requests and the assembly of error messages.
// Expected bytes are written out literally, so a wrong tag, order or length
// byte shows up as a difference.
#include "core/service_buffers.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::hex;

// Each param is a "name=value" line; expectedHex is the whole buffer, starting with the 02 02
// version header.
struct SpbCase {
  const char* label;
  std::vector<std::string> params;
  std::string expectedHex;
};

void PrintTo(const SpbCase& c, std::ostream* os) { *os << c.label; }

class ParameterBuffer : public testing::TestWithParam<SpbCase> {};

TEST_P(ParameterBuffer, EncodesEachLineInOrder) {
  EXPECT_EQ(hex(core::buildServiceParameterBuffer(GetParam().params)), GetParam().expectedHex);
}

// Each line becomes a tag (1c for user_name, 1d for password), one length byte, then the value.
// The items keep their given order, and repeated names are each encoded. A value keeps its blanks
// and further '=' characters, so " a=b " is five bytes long.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParameterBuffer,
    testing::Values(
        SpbCase{"none", {}, "0202"},
        SpbCase{"credentials", {"user_name=sysdba", "password=quillbark"},
                "02021c067379736462611d097175696c6c6261726b"},
        SpbCase{"password first", {"password=pw", "user_name=u"}, "02021d0270771c0175"},
        SpbCase{"empty value", {"user_name="}, "02021c00"},
        SpbCase{"blanks and equals kept", {"password= a=b "}, "02021d0520613d6220"},
        SpbCase{"repeated name", {"user_name=a", "user_name=b"}, "02021c01611c0162"}),
    [](const testing::TestParamInfo<SpbCase>& param) {
      // Labels carry blanks, but test names may not, so each blank becomes an underscore.
      std::string name = param.param.label;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// isc_spb_utf8_filename (0x76) closes the buffer as an item without a value:
// its length byte 0 follows the tag, or the service manager finds the
// buffer cut short.
TEST(ParameterBuffer, Utf8FileNameIsAnEmptyItemAtTheEnd) {
  EXPECT_EQ(hex(core::buildServiceParameterBuffer({"user_name=sysdba", "password=quillbark"}, true)),
            "02021c067379736462611d097175696c6c6261726b7600");
  EXPECT_EQ(hex(core::buildServiceParameterBuffer({}, true)), "02027600");
}

TEST(ParameterBuffer, ValueOf255BytesFitsItsLengthByte) {
  // 255 is the most a single length byte holds, written ff.
  const std::string value(255, 'p');
  EXPECT_EQ(hex(core::buildServiceParameterBuffer({"password=" + value})), "02021dff" + hex(value));
}

TEST(ParameterBuffer, RefusesWhatItCannotEncode) {
  // Refused here: a 256-byte value, a name other than user_name or password, a line without '=', a
  // name in other case, and a name with a leading blank.
  const std::vector<std::vector<std::string>> refused = {
      {"password=" + std::string(256, 'p')},
      {"user_name=sysdba", "role=admin"},
      {"user_name"},
      {"USER_NAME=sysdba"},
      {" user_name=sysdba"},
  };
  for (const auto& params : refused) {
    EXPECT_THROW(core::buildServiceParameterBuffer(params), core::EncodingError) << params.back();
  }
}

struct RequestCase {
  std::size_t nameLength;
  bool readOnly;
  // The bytes between the action byte and the access-mode item.
  std::string nameItemHeadHex;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.nameLength << (c.readOnly ? " read-only" : " read-write");
}

class AccessModeRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(AccessModeRequest, EncodesActionNameAndMode) {
  const RequestCase& c = GetParam();
  std::string name;
  // The name is built from a repeating A to Z run, so its bytes are printable and its length is
  // exact.
  for (std::size_t i = 0; i < c.nameLength; ++i) name += static_cast<char>('A' + i % 26);
  const std::string request = core::buildAccessModeRequest(name, c.readOnly);
  // 08 is the action byte. A non-empty name adds the 6a tag with a two-byte little-endian length,
  // for example 256 as 00 01. An empty name adds no name item at all. The mode item is 0d followed
  // by 27 for read-only or 28 for read-write.
  const std::string expected =
      "08" + c.nameItemHeadHex + (c.nameLength ? hex(name) : "") + (c.readOnly ? "0d27" : "0d28");
  EXPECT_EQ(hex(request), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, AccessModeRequest,
                         testing::Values(RequestCase{0, true, ""}, RequestCase{0, false, ""},
                                         RequestCase{14, true, "6a0e00"}, RequestCase{14, false, "6a0e00"},
                                         RequestCase{255, true, "6aff00"}, RequestCase{256, true, "6a0001"},
                                         RequestCase{65529, true, "6af9ff"}));

TEST(AccessModeRequest, FourteenBytesGiveTwentyBytes) {
  // 1 action byte + 3 item-head bytes + 14 name bytes + 2 mode bytes = 20.
  EXPECT_EQ(core::buildAccessModeRequest("Kestrum.DAT123", true).size(), 20u);
}

TEST(AccessModeRequest, NameIsTakenByteForByte) {
  // The 19 bytes include "..", a blank, an embedded NUL and the byte E4; all go through unchanged,
  // with length 13 00.
  const std::string name("C:\\a b\\..\\x.fdb\0z\xE4", 19);
  EXPECT_EQ(hex(core::buildAccessModeRequest(name, true)), "086a1300" + hex(name) + "0d27");
}

// The start call's length is 16 bits: a name whose request would not fit is
// refused rather than sent with a wrapped length.
TEST(AccessModeRequest, RefusesNamesTheRequestCannotHold) {
  // 65529 is the longest name that fits: 1 + 3 + 65529 + 2 = 65535. At 65530 the request would
  // need 65536 bytes.
  for (std::size_t length : {65530u, 65535u, 65536u, 70000u}) {
    EXPECT_THROW(core::buildAccessModeRequest(std::string(length, 'n'), true), core::EncodingError) << length;
  }
}

// The statistics action for the header page alone: action, the name's item,
// then isc_spb_options with isc_spb_sts_hdr_pages as a 32-bit value.
TEST(HeaderStatisticsRequest, ActionNameAndHeaderPagesOption) {
  // The request is 0b, then 6a with the name's length and bytes, then the 6c options tag with 4 as
  // a 32-bit little-endian value. Its size is the name length + 9, so 65526 gives exactly 65535
  // and 65527 is refused.
  EXPECT_EQ(hex(core::buildHeaderStatisticsRequest("Kestrum.DAT")),
            "0b6a0b00" + hex(std::string("Kestrum.DAT")) + "6c04000000");
  EXPECT_EQ(hex(core::buildHeaderStatisticsRequest(std::string(256, 'n'))),
            "0b6a0001" + hex(std::string(256, 'n')) + "6c04000000");
  EXPECT_EQ(core::buildHeaderStatisticsRequest(std::string(65526, 'n')).size(), 65535u);
  EXPECT_THROW(core::buildHeaderStatisticsRequest(std::string(65527, 'n')), core::EncodingError);
}

struct ServiceLineCase {
  const char* label;
  std::string answer;
  std::optional<std::string> line;
};

void PrintTo(const ServiceLineCase& c, std::ostream* os) { *os << c.label; }

class ServiceLine : public testing::TestWithParam<ServiceLineCase> {};

TEST_P(ServiceLine, DecodesTheLineItem) { EXPECT_EQ(core::decodeServiceLine(GetParam().answer), GetParam().line); }

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Answers, ServiceLine,
    ::testing::Values(ServiceLineCase{"Line", "\x3e\x05\x00" "Flags\x01"s, "Flags"},
                      // The length's high byte counts too.
                      ServiceLineCase{"LongLine", "\x3e\x00\x01"s + std::string(256, 'x') + "\x01", std::string(256, 'x')},
                      // An empty line is the end of the output.
                      ServiceLineCase{"End", "\x3e\x00\x00\x01"s, std::nullopt},
                      ServiceLineCase{"OtherItem", "\x40\x05\x00" "Flags\x01"s, std::nullopt},
                      ServiceLineCase{"LongerThanTheAnswer", "\x3e\x09\x00" "Flags"s, std::nullopt},
                      ServiceLineCase{"Short", "\x3e\x01"s, std::nullopt}));

// The query asks for nothing but the single line item.
TEST(ServiceLine, QueryAsksForOneLine) { EXPECT_EQ(hex(core::serviceLineQueryItems()), "3e"); }

struct JoinCase {
  std::vector<std::string> texts;
  std::string expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.texts.size() << " texts"; }

class StatusTexts : public testing::TestWithParam<JoinCase> {};

TEST_P(StatusTexts, JoinWithCrLfAndDropOneFinalStop) {
  EXPECT_EQ(core::joinStatusTexts(GetParam().texts), GetParam().expected);
}

// The texts are joined with CRLF, and one final stop is dropped from the last text only. A text
// ending in LF gets no further separator, and an empty text adds neither text nor separator.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatusTexts,
    testing::Values(JoinCase{{}, ""}, JoinCase{{"only"}, "only"}, JoinCase{{"only."}, "only"},
                    JoinCase{{"first", "second."}, "first\r\nsecond"},
                    JoinCase{{"first.", "second"}, "first.\r\nsecond"},
                    JoinCase{{"ends in LF\n", "next"}, "ends in LF\nnext"},
                    JoinCase{{"two stops.."}, "two stops."}, JoinCase{{"a", "b", "c."}, "a\r\nb\r\nc"},
                    JoinCase{{"", "after empty"}, "after empty"}, JoinCase{{"."}, ""}));

}  // namespace
