// Which bytes name the database to the server: the code page's, where the
// name converts to it without loss, otherwise UTF-8 with the attach saying so.
#include "core/server_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "core/service_buffers.h"

namespace {

struct NameCase {
  const char* name;
  std::string utf8Name;
  std::optional<std::string> inCodePage;
  std::string bytes;
  bool utf8;
};

using testdata::PrintTo;

class ServerNameChoice : public ::testing::TestWithParam<NameCase> {};

TEST_P(ServerNameChoice, BytesAndTag) {
  const NameCase& c = GetParam();
  const core::ServerName chosen = core::chooseServerName(c.utf8Name, c.inCodePage);
  EXPECT_EQ(chosen.bytes, c.bytes);
  EXPECT_EQ(chosen.utf8, c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServerNameChoice,
    ::testing::Values(
        NameCase{"AsciiGoesAsItIs", "D:\\a.fdb", "D:\\a.fdb", "D:\\a.fdb", false},
        // The code page's own bytes, as every such name always went.
        NameCase{"UmlautInCp1252", "D:\\M\xC3\xBCller.fdb", "D:\\M\xFCller.fdb", "D:\\M\xFCller.fdb", false},
        NameCase{"OutsideTheCodePage", "D:\\\xC4\x80nna.fdb", std::nullopt, "D:\\\xC4\x80nna.fdb", true},
        NameCase{"EmptyName", "", "", "", false}),
    testdata::ByNameField{});

TEST(ServerNameChoice, ANameUtf8CannotCarryIsRefused) {
  // A lone surrogate, as the program keeps it from a Windows name.
  EXPECT_THROW(core::chooseServerName("D:\\a\xED\xA0\x80.fdb", std::nullopt), core::EncodingError);
}

}  // namespace
