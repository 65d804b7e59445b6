/*
 * Two table-driven tests of the path helpers: joinToDirectory, which puts a directory in front of
 * a relative path as plain text, and isAbsoluteWindowsPath, which says whether Windows takes a
 * path as it stands. ByNameField takes each row's name field as its test name, so a failure names
 * the row.
 */
#include "core/absolute_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "support/case_name.h"

namespace {

// One row: the directory, the path as given, and the name expected to reach the server.
struct JoinCase {
  const char* name;
  std::string_view directory, path, sent;
};

using testdata::PrintTo;

class JoinToDirectoryTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinToDirectoryTest, GivesTheNameTheServerGets) {
  const JoinCase& t = GetParam();
  EXPECT_EQ(core::joinToDirectory(t.directory, t.path), t.sent);
}

// An absolute path comes back byte for byte and an empty one stays empty; otherwise exactly one
// slash separates directory and name, whether or not the directory ends in one ("/srv/" and "/"
// both give a single slash).
INSTANTIATE_TEST_SUITE_P(
    Table, JoinToDirectoryTest,
    ::testing::Values(
        JoinCase{"BareName", "/home/ana", "Kestrum.DAT", "/home/ana/Kestrum.DAT"},
        JoinCase{"Subdirectory", "/home/ana", "db/base.fdb", "/home/ana/db/base.fdb"},
        // The text is joined, not resolved: the server sees the same links and dots.
        JoinCase{"DotsKept", "/home/ana", "../x/./base.fdb", "/home/ana/../x/./base.fdb"},
        JoinCase{"InRoot", "/", "base.fdb", "/base.fdb"},
        JoinCase{"DirectoryEndingInSlash", "/srv/", "base.fdb", "/srv/base.fdb"},
        JoinCase{"AbsoluteByteForByte", "/home/ana", "/data//base.fdb", "/data//base.fdb"},
        JoinCase{"BackslashIsACharacter", "/home/ana", "\\base.fdb", "/home/ana/\\base.fdb"},
        JoinCase{"Wildcards", "/home/ana", "ba?e*.fdb", "/home/ana/ba?e*.fdb"},
        JoinCase{"SpacesKept", "/home/ana", " base.fdb ", "/home/ana/ base.fdb "},
        JoinCase{"Empty", "/home/ana", "", ""}),
    testdata::ByNameField{});

struct WindowsCase {
  const char* name;
  std::string_view path;
  bool absolute;
};

class WindowsAbsoluteTest : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsAbsoluteTest, TellsWhetherTheSystemTakesThePathAsItIs) {
  EXPECT_EQ(core::isAbsoluteWindowsPath(GetParam().path), GetParam().absolute);
}

// Only a drive letter followed by a slash or backslash, a UNC name or a device prefix counts as
// absolute; a drive-relative path, a drive alone, a root of the current drive and a digit before
// the colon do not.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsAbsoluteTest,
    ::testing::Values(WindowsCase{"DriveRoot", R"(D:\Data\base.dat)", true},
                      WindowsCase{"DriveRootForwardSlash", "d:/Data/base.dat", true},
                      WindowsCase{"DriveOnlyRoot", R"(D:\)", true},
                      WindowsCase{"Unc", R"(\\server\share\base.dat)", true},
                      WindowsCase{"DevicePrefix", R"(\\?\D:\base.dat)", true},
                      WindowsCase{"DriveRelative", "D:base.dat", false},
                      WindowsCase{"DriveAlone", "D:", false},
                      WindowsCase{"RootOfCurrentDrive", R"(\base.dat)", false},
                      WindowsCase{"BareName", "Kestrum.DAT", false},
                      WindowsCase{"Subdirectory", R"(sub\base.dat)", false},
                      WindowsCase{"DigitBeforeColon", R"(1:\base.dat)", false},
                      WindowsCase{"Empty", "", false}),
    testdata::ByNameField{});

}  // namespace
