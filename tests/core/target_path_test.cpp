/*
 * Tests how the target database is chosen from a command line, how its path splits into the file
 * name and directory shown by the two labels, and which close-timer period follows. The first
 * table runs the whole chain: splitCommandLine, then chooseTarget, then splitTargetPath with
 * Windows rules built from the same lead-byte set. Later tables test each stage alone: the split
 * under Windows and POSIX rules, the double-byte rule in isTrailByte, and chooseTarget's rule that
 * only exactly one argument counts. An empty LeadByteSet gives single-byte behaviour, and
 * testdata::cp932LeadBytes gives CP932's.
 */
#include "core/target_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "support/case_name.h"
#include "code_pages.h"
#include "core/close_timer.h"
#include "core/command_line.h"
#include "core/layout.h"

namespace {

using namespace std::string_view_literals;

// --- From the command line to the labels and the close timer -------------------

struct ArgumentCase {
  // Becomes part of the generated test name with a code-page suffix, so it must be unique in the
  // table.
  const char* name;
  std::string_view arguments;  // what follows the program's name
  // target is the path chooseTarget must return, label1 the expected file name and label2 the
  // expected directory.
  std::string_view target, label1, label2;
  // The table expects 100 whenever the command line supplied the target and 5000 whenever the
  // default name was used.
  int timerMs;
};

using testdata::PrintTo;

// No single-byte path in the table may change its meaning under a double-byte
// code page, so every row runs under both.
class ArgumentsTest : public ::testing::TestWithParam<std::tuple<ArgumentCase, bool>> {};

TEST_P(ArgumentsTest, TargetLabelsAndTimer) {
  // Combine pairs every row with both flag values, so each row runs once with no lead bytes and
  // once with CP932's lead bytes.
  const auto& [t, cp932] = GetParam();
  const core::LeadByteSet leadBytes = cp932 ? testdata::cp932LeadBytes() : core::LeadByteSet{};
  // The program path is quoted so that its blank stays inside the first token; UnquotedProgramPath
  // shows what happens without the quotes.
  const std::string commandLine =
      std::string(R"("C:\Program Files\Kestrum\kestrum-patch.exe")") + " " + std::string(t.arguments);

  // The splitter and the path rules get the same lead-byte set, so a double-byte character is read
  // the same way in both stages.
  const core::TargetChoice choice = core::chooseTarget(core::splitCommandLine(commandLine, leadBytes));
  const core::PathParts parts = core::splitTargetPath(choice.path, core::windowsPathRules(leadBytes));
  // Only a target taken from the command line gets the fixed argument period; otherwise the stored
  // layout's interval applies.
  const int timerMs =
      choice.fromCommandLine ? core::kCloseTimerArgumentMs : core::storedLayout().timerIntervalMs;

  EXPECT_EQ(choice.path, t.target);
  EXPECT_EQ(parts.fileName, t.label1);
  EXPECT_EQ(parts.directory, t.label2);
  EXPECT_EQ(timerMs, t.timerMs);
}

// UnquotedBlank, TwoArguments and TabSeparated each give two arguments, so the default name is
// used. ForwardSlashes shows that "/" does not separate under these rules: only the colon splits,
// giving "D:" and "/Data/base.dat". StreamColon splits after the last colon, and that colon stays
// in the directory. DoubledBackslash drops only the final backslash. A root such as "D:\" or "\"
// keeps its backslash.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentsTest,
    ::testing::Combine(
        ::testing::Values(
            ArgumentCase{"None", "", "Kestrum.DAT", "Kestrum.DAT", "", 5000},
            ArgumentCase{"DeepPath", R"(D:\Data\Stock\base.dat)", R"(D:\Data\Stock\base.dat)",
                         "base.dat", R"(D:\Data\Stock)", 100},
            ArgumentCase{"DriveRoot", R"(D:\base.dat)", R"(D:\base.dat)", "base.dat", R"(D:\)", 100},
            ArgumentCase{"UncDeep", R"(\\server\share\db\base.dat)", R"(\\server\share\db\base.dat)",
                         "base.dat", R"(\\server\share\db)", 100},
            ArgumentCase{"UncShare", R"(\\server\share\base.dat)", R"(\\server\share\base.dat)",
                         "base.dat", R"(\\server\share)", 100},
            ArgumentCase{"DriveRelative", R"(D:base.dat)", R"(D:base.dat)", "base.dat", "D:", 100},
            ArgumentCase{"BareName", "base.dat", "base.dat", "base.dat", "", 100},
            ArgumentCase{"CurrentDriveRoot", R"(\base.dat)", R"(\base.dat)", "base.dat", R"(\)", 100},
            ArgumentCase{"TrailingBackslash", R"(D:\Data\)", R"(D:\Data\)", "", R"(D:\Data)", 100},
            ArgumentCase{"RootOnly", R"(D:\)", R"(D:\)", "", R"(D:\)", 100},
            ArgumentCase{"DoubledBackslash", R"(D:\Data\\base.dat)", R"(D:\Data\\base.dat)",
                         "base.dat", R"(D:\Data\\)", 100},
            ArgumentCase{"ForwardSlashes", "D:/Data/base.dat", "D:/Data/base.dat",
                         "/Data/base.dat", "D:", 100},
            ArgumentCase{"StreamColon", R"(D:\Data\base.dat:x)", R"(D:\Data\base.dat:x)", "x",
                         R"(D:\Data\base.dat:)", 100},
            ArgumentCase{"QuotedWhole", R"("D:\My Data\base.dat")", R"(D:\My Data\base.dat)",
                         "base.dat", R"(D:\My Data)", 100},
            ArgumentCase{"QuotedMiddle", R"(D:\"My Data"\base.dat)", R"(D:\My Data\base.dat)",
                         "base.dat", R"(D:\My Data)", 100},
            ArgumentCase{"QuotedTrailingBackslash", R"("D:\My Data\")", R"(D:\My Data\)", "",
                         R"(D:\My Data)", 100},
            ArgumentCase{"UnclosedQuote", R"("D:\Data\base.dat)", R"(D:\Data\base.dat)", "base.dat",
                         R"(D:\Data)", 100},
            ArgumentCase{"QuotesInsideWord", R"(a"b c"d)", "ab cd", "ab cd", "", 100},
            ArgumentCase{"EmptyQuotesAround", R"("" D:\base.dat "")", R"(D:\base.dat)", "base.dat",
                         R"(D:\)", 100},
            ArgumentCase{"UnquotedBlank", R"(D:\My Data\base.dat)", "Kestrum.DAT", "Kestrum.DAT", "",
                         5000},
            ArgumentCase{"TwoArguments", R"(D:\a.dat D:\b.dat)", "Kestrum.DAT", "Kestrum.DAT", "",
                         5000},
            ArgumentCase{"TabSeparated", "D:\\a.dat\tD:\\b.dat", "Kestrum.DAT", "Kestrum.DAT", "",
                         5000},
            ArgumentCase{"QuotedBlanksOnly", R"("   ")", "   ", "   ", "", 100},
            ArgumentCase{"AmpersandKept", R"(D:\Data\R&D\base.dat)", R"(D:\Data\R&D\base.dat)",
                         "base.dat", R"(D:\Data\R&D)", 100}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ArgumentCase, bool>>& row) {
      // For example, the DeepPath row yields DeepPath_cp932 and DeepPath_singleByte.
      return std::string(std::get<0>(row.param).name) +
             (std::get<1>(row.param) ? "_cp932" : "_singleByte");
    });

// Without quotes, the blank in "Program Files" splits the program path into two tokens. With
// D:\base.dat that makes three tokens in all, so chooseTarget falls back to the default.
TEST(UnquotedProgramPath, ItsPiecesCountAsArguments) {
  const core::TargetChoice choice = core::chooseTarget(
      core::splitCommandLine(R"(C:\Program Files\kestrum-patch.exe D:\base.dat)", {}));
  EXPECT_FALSE(choice.fromCommandLine);
  EXPECT_EQ(choice.path, core::kDefaultTarget);
}

// --- Splitting a path under a double-byte code page ----------------------------

struct SplitCase {
  // Becomes the test's name through ByNameField.
  const char* name;
  std::string_view path;
  // Selects CP932's lead bytes when true; the POSIX table sets it false in every row and never
  // reads it.
  bool cp932;
  // The expected file name and directory.
  std::string_view fileName, directory;
};

class SplitWindowsPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsPathTest, Parts) {
  const SplitCase& t = GetParam();
  const core::LeadByteSet leadBytes = t.cp932 ? testdata::cp932LeadBytes() : core::LeadByteSet{};
  // Under CP932 the 0x5C in "\x95\x5C" follows a lead byte, so it is a trail byte and not a
  // separator. For "D:\Data\\x95\x5Cx.dat" the last real separator comes before 0x95, giving
  // "\x95\x5Cx.dat" and "D:\Data". Single-byte, the same 0x5C separates, giving "x.dat" and
  // "D:\Data\\x95". In OddLeadRun, 0x81 0x81 forms one character and the third 0x81 takes the next
  // 0x5C as its trail byte, so the last separator is the one after "D:".
  const core::PathParts parts = core::splitTargetPath(t.path, core::windowsPathRules(leadBytes));
  EXPECT_EQ(parts.fileName, t.fileName);
  EXPECT_EQ(parts.directory, t.directory);
}

// 0x95 0x5C and 0x83 0x5C are Shift JIS characters whose second byte has the
// backslash's value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowsPathTest,
    ::testing::Values(
        SplitCase{"NameStartsWithTrailBackslash", "D:\\Data\\\x95\x5Cx.dat", true,
                  "\x95\x5Cx.dat", "D:\\Data"},
        SplitCase{"SameBytesSingleByte", "D:\\Data\\\x95\x5Cx.dat", false, "x.dat",
                  "D:\\Data\\\x95"},
        SplitCase{"NameEndsWithTrailBackslash", "D:\\Data\\x\x83\x5C", true, "x\x83\x5C",
                  "D:\\Data"},
        SplitCase{"OnlyTrailBackslashes", "\x95\x5C\x83\x5C", true, "\x95\x5C\x83\x5C", ""},
        // A directory whose last character ends in 0x5C still loses its separator.
        SplitCase{"DirectoryEndsWithTrailBackslash", "D:\\\x95\x5C\\a.dat", true, "a.dat",
                  "D:\\\x95\x5C"},
        SplitCase{"SameDirectorySingleByte", "D:\\\x95\x5C\\a.dat", false, "a.dat",
                  "D:\\\x95\x5C\\"},
        // Only the parity of the lead-byte run in front counts: 0x81 0x81 is one character.
        SplitCase{"EvenLeadRun", "D:\\\x81\x81\\a", true, "a", "D:\\\x81\x81"},
        SplitCase{"OddLeadRun", "D:\\\x81\x81\x81\\a", true, "\x81\x81\x81\\a", "D:\\"},
        SplitCase{"TrailColon", "D:\\\x81:a", true, "\x81:a", "D:\\"},
        SplitCase{"ColonStays", "D:", false, "", "D:"},
        SplitCase{"BackslashOnly", "\\", false, "", "\\"},
        SplitCase{"Empty", "", false, "", ""},
        SplitCase{"SlashIsOrdinary", "a/b", false, "a/b", ""}),
    testdata::ByNameField{});

class SplitPosixPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPosixPathTest, Parts) {
  const SplitCase& t = GetParam();
  // Under POSIX rules only "/" separates. Backslash, colon and high bytes are ordinary. A
  // directory made only of slashes stays whole ("/a" gives "/" and "//x" gives "//"); otherwise
  // one final slash is dropped ("/a//b" gives "/a//").
  const core::PathParts parts = core::splitTargetPath(t.path, core::posixPathRules());
  EXPECT_EQ(parts.fileName, t.fileName);
  EXPECT_EQ(parts.directory, t.directory);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPosixPathTest,
    ::testing::Values(SplitCase{"Root", "/", false, "", "/"},
                      SplitCase{"FileInRoot", "/a", false, "a", "/"},
                      SplitCase{"Absolute", "/a/b", false, "b", "/a"},
                      SplitCase{"TrailingSlash", "a/", false, "", "a"},
                      SplitCase{"LeadingDoubleSlash", "//x", false, "x", "//"},
                      SplitCase{"InnerDoubleSlash", "/a//b", false, "b", "/a//"},
                      SplitCase{"Relative", "db/base.dat", false, "base.dat", "db"},
                      SplitCase{"BareName", "Kestrum.DAT", false, "Kestrum.DAT", ""},
                      SplitCase{"BackslashAndColonAreOrdinary", "x/D:\\a", false, "D:\\a", "x"},
                      SplitCase{"HighBytes", "/d\x95/\x95\x5C", false, "\x95\x5C", "/d\x95"}),
    testdata::ByNameField{});

// --- The double-byte rule itself -------------------------------------------------

struct TrailCase {
  // Text to inspect, the byte index asked about, and whether that byte should be reported as the
  // second byte of a double-byte character.
  std::string_view text;
  std::size_t index;
  bool trail;
};

// The parameter printer shows the text and the index, so a failing row is readable.
void PrintTo(const TrailCase& t, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(t.text)) << " at " << t.index;
}

class TrailByteTest : public ::testing::TestWithParam<TrailCase> {};

TEST_P(TrailByteTest, Cp932) {
  const TrailCase& t = GetParam();
  // In "\x81\x81\x5C", 0x81 0x81 is one character, so the 0x5C at index 2 starts a new one. With
  // three 0x81 bytes, the third pairs with the 0x5C at index 3. "\x5C\x5C" at index 1 is false
  // because 0x5C is no lead byte. "a\x81" at index 1 is false because a lead byte is not a trail
  // byte.
  EXPECT_EQ(core::isTrailByte(t.text, t.index, testdata::cp932LeadBytes()), t.trail)
      << "index " << t.index;
}

INSTANTIATE_TEST_SUITE_P(Cases, TrailByteTest,
                         ::testing::Values(TrailCase{"\x95\x5C", 0, false},
                                           TrailCase{"\x95\x5C", 1, true},
                                           TrailCase{"a\x95\x5C", 2, true},
                                           TrailCase{"\x81\x81\x5C", 2, false},
                                           TrailCase{"\x81\x81\x81\x5C", 3, true},
                                           TrailCase{"\x81\x81\x81\x5C", 2, false},
                                           // Second byte of a character that is itself a lead value.
                                           TrailCase{"\x81\x81", 1, true},
                                           TrailCase{"\x5C\x5C", 1, false},
                                           TrailCase{"a\x81", 1, false}));

TEST(TrailByte, NeverUnderASingleByteCodePage) {
  // With an empty lead-byte set, no index of even a CP932-looking sequence counts as a trail byte.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(core::isTrailByte("\x95\x5C\x81", i, {}));
}

// --- Exactly one argument ---------------------------------------------------------

struct ChoiceCase {
  // The tokens as the splitter returns them, program name first.
  std::vector<std::string> tokens;
  // The expected path and whether it came from the command line.
  std::string_view path;
  bool fromCommandLine;
};

// Prints only the token count, so a failing row shows how many tokens it had.
void PrintTo(const ChoiceCase& t, std::ostream* os) {
  *os << t.tokens.size() << " tokens";
}

class ChooseTargetTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseTargetTest, Choice) {
  // Only two tokens, the program and one argument, select the argument and set fromCommandLine.
  // Zero, one or three tokens give "Kestrum.DAT" with fromCommandLine false; an empty list counts
  // as no argument.
  const core::TargetChoice choice = core::chooseTarget(GetParam().tokens);
  EXPECT_EQ(choice.path, GetParam().path);
  EXPECT_EQ(choice.fromCommandLine, GetParam().fromCommandLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooseTargetTest,
                         ::testing::Values(ChoiceCase{{}, "Kestrum.DAT", false},
                                           ChoiceCase{{"prog"}, "Kestrum.DAT", false},
                                           ChoiceCase{{"prog", "x.dat"}, "x.dat", true},
                                           ChoiceCase{{"prog", "x.dat", "y.dat"}, "Kestrum.DAT", false}));

}  // namespace
