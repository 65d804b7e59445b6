/*
 * Checks how windowModulePath places the window module next to the program. From the program's
 * absolute file name it goes up one level from the program's directory and appends
 * lib/kestrum-patch/modules/window-qt.so, so /usr/bin/kestrum-patch gives
 * /usr/lib/kestrum-patch/modules/window-qt.so. At the root the parent is the root itself, and a
 * doubled slash collapses. A relative name, an empty name or a name ending in "/" gives an empty
 * string.
 */
#include "core/window_road.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"

namespace {

struct PathCase {
  std::string name;
  std::string programFile;
  std::string expected;
};

using testdata::PrintTo;

class WindowModulePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowModulePathTest, BesideTheProgram) {
  EXPECT_EQ(core::windowModulePath(GetParam().programFile), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowModulePathTest,
    ::testing::Values(
        PathCase{"installed", "/usr/bin/kestrum-patch", "/usr/lib/kestrum-patch/modules/window-qt.so"},
        PathCase{"local_prefix", "/usr/local/bin/kestrum-patch", "/usr/local/lib/kestrum-patch/modules/window-qt.so"},
        PathCase{"build_tree", "/work/build/linux/src/program/kestrum-patch",
                 "/work/build/linux/src/lib/kestrum-patch/modules/window-qt.so"},
        PathCase{"program_in_the_root", "/kestrum-patch", "/lib/kestrum-patch/modules/window-qt.so"},
        PathCase{"one_level_down", "/opt/kestrum-patch", "/lib/kestrum-patch/modules/window-qt.so"},
        PathCase{"doubled_slash", "/usr//bin/kestrum-patch", "/usr/lib/kestrum-patch/modules/window-qt.so"},
        // Anything but an absolute file name gives no place: never a search.
        PathCase{"relative", "bin/kestrum-patch", ""},
        PathCase{"bare_name", "kestrum-patch", ""},
        PathCase{"empty", "", ""},
        PathCase{"a_directory", "/usr/bin/", ""}),
    testdata::ByNameField());

}  // namespace
