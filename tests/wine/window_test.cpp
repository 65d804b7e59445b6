// The Windows program under Wine: its window, the labels for the command
// lines it is given, and the ways it ends. Every run gets an exact command
// line through CreateProcessA and a working directory of its own, so the
// program splits the very text below and finds no target file.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "launcher.h"
#include "support/case_name.h"

namespace {

// Both limits bound the waits for the window to appear and for the process to end; the 5000 ms
// waits below are for focus, pixel and scroll checks once the window exists.
constexpr DWORD kWindowTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 30000;

// Every run starts the build's KP_PROGRAM_EXE; quotedProgram wraps the path in double quotes so a
// path with spaces stays one piece when the program splits its command line, unlike the unquoted
// copy in ProgramNameWithSpace.
std::string program() { return launcher::programUnderTest(KP_PROGRAM_EXE); }
std::string quotedProgram() { return "\"" + program() + "\""; }

// A client point left of and above every control, so it shows the form's colour.
constexpr int kBackgroundX = 6;
constexpr int kBackgroundY = 6;

// Member order matters: dir is declared before process, so the directory exists when process is
// built with dir.path(), and process is destroyed before dir.
struct ProgramRun {
  launcher::TempDir dir;
  launcher::Program process;
  // The command line is passed exactly as given, so each test decides the quoting and the tail.
  explicit ProgramRun(const std::string& commandLine, const std::string& executable = program())
      : process(executable, commandLine, dir.path()) {}
};

// ---------------------------------------------------------------- the window

TEST(MainWindow, ShowsCaptionPlacementButtonAndFocus) {
  // The placement figures below hold only on this screen size, so the test stops here on any
  // other; for example 405 is (1366 - 556) / 2.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366) << "these figures are for a 1366 x 768 screen";
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768) << "these figures are for a 1366 x 768 screen";

  ProgramRun run(quotedProgram());
  // Assert, not expect, so a missing window stops the test before the accessors below run on a
  // null window.
  ASSERT_NE(run.process.waitForWindow(kWindowTimeoutMs), nullptr);

  EXPECT_EQ(run.process.caption(), "Kestrum.dat Patch");
  const RECT outer = run.process.windowRect();
  EXPECT_EQ(outer.left, 405);
  EXPECT_EQ(outer.top, 157);
  EXPECT_EQ(outer.right - outer.left, 556);
  EXPECT_EQ(outer.bottom - outer.top, 137);

  const HWND button = run.process.button();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(launcher::windowText(button), "OK");
  EXPECT_NE(GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP, 0);
  // The focused handle comes back within 5000 ms; the Enter and Space cases in Ending rely on this
  // focus.
  EXPECT_EQ(run.process.waitForFocus(button, 5000), button) << "the button takes the focus";

  // Nothing reaches beyond the client area, so there is no scroll bar.
  EXPECT_EQ(run.process.style() & (WS_HSCROLL | WS_VSCROLL), 0);
  // A thick frame and maximise box make the window resizable and maximisable, which
  // HonoursTheStartUpShowCommand uses.
  EXPECT_NE(run.process.style() & WS_THICKFRAME, 0);
  EXPECT_NE(run.process.style() & WS_MAXIMIZEBOX, 0);

  // No target, so the window keeps the button face, on the screen too.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // This reads the screen rather than the window's settings, so it checks what is really drawn;
  // the 5000 ms allow for the first paint.
  EXPECT_EQ(run.process.waitForScreenPixel(kBackgroundX, kBackgroundY, face, 5000), face);
  // A missing target file brings up no message box here.
  EXPECT_EQ(run.process.findMessageBox(), nullptr);

  // The OK button ends the program with status 0.
  run.process.clickButton();
  EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
}

TEST(MainWindow, LabelsSitBelowEachOtherOnOneLineEach) {
  // One argument splits at its last backslash into "base.dat" for Label1 and "D:\Data\Stock" for
  // Label2.
  ProgramRun run(quotedProgram() + " D:\\Data\\Stock\\base.dat");
  ASSERT_NE(run.process.waitForWindow(kWindowTimeoutMs), nullptr);
  const std::vector<HWND> labels = run.process.labels();
  ASSERT_EQ(labels.size(), 2u);
  RECT first{};
  RECT second{};
  GetWindowRect(labels[0], &first);
  GetWindowRect(labels[1], &second);
  // Label2 starts right below Label1; both hold one line of the same font.
  EXPECT_LT(first.top, second.top);
  // Equal heights show that neither label wraps onto a second line.
  EXPECT_EQ(first.bottom - first.top, second.bottom - second.top);
  // "D:\Data\Stock" is wider than "base.dat": each label has its text's width.
  EXPECT_GT(second.right - second.left, first.right - first.left);
  // A close request instead of the button also ends with status 0.
  run.process.postClose();
  EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
}

// Assistive technology reads the labels through the system, as it reads any
// dialog: they are its own STATIC controls, holding the captions as their
// window text, and without SS_NOPREFIX, so a reader skips the underline
// markers as the drawing does ("a&&b&c.dat" reads "a&bc.dat").
TEST(MainWindow, LabelsAreTheSystemsStaticControls) {
  // The raw string keeps every backslash and ampersand, so the split gives "a&&b&c.dat" and
  // "D:\R&D", and the checks below see the text unescaped.
  ProgramRun run(quotedProgram() + R"( D:\R&D\a&&b&c.dat)");
  ASSERT_NE(run.process.waitForWindow(kWindowTimeoutMs), nullptr);
  std::vector<std::string> classes;
  for (HWND child : run.process.children()) classes.push_back(launcher::className(child));
  // The children come in this order: the two labels, then the button.
  EXPECT_EQ(classes, (std::vector<std::string>{"Static", "Static", "Button"}));
  const std::vector<HWND> labels = run.process.labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(launcher::windowText(labels[0]), "a&&b&c.dat");
  EXPECT_EQ(launcher::windowText(labels[1]), R"(D:\R&D)");
  // Without SS_NOPREFIX each single & marks an underline and && draws as one &.
  for (HWND label : labels) EXPECT_EQ(GetWindowLongA(label, GWL_STYLE) & SS_NOPREFIX, 0);
  run.process.clickButton();
  EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
}

TEST(MainWindow, ALabelWiderThanTheWindowGrowsAndScrolls) {
  // "D:\" plus 150 x's makes a 153-character directory, far wider on one line than the 556-pixel
  // window.
  const std::string directory = "D:\\" + std::string(150, 'x');
  ProgramRun run(quotedProgram() + " " + directory + "\\base.dat");
  ASSERT_NE(run.process.waitForWindow(kWindowTimeoutMs), nullptr);
  const std::vector<HWND> labels = run.process.labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(launcher::windowText(labels[1]), directory);

  RECT fileName{};
  RECT longDirectory{};
  GetWindowRect(labels[0], &fileName);
  GetWindowRect(labels[1], &longDirectory);
  const RECT client = run.process.clientRectOnScreen();
  // Both rectangles are in screen coordinates, so the label's right edge compares directly with
  // the client's.
  EXPECT_GT(longDirectory.right, client.right) << "the label grows to the right, unwrapped";
  EXPECT_EQ(longDirectory.bottom - longDirectory.top, fileName.bottom - fileName.top);
  EXPECT_NE(run.process.style() & WS_HSCROLL, 0) << "the client area scrolls horizontally";
  EXPECT_EQ(run.process.style() & WS_VSCROLL, 0);
  const RECT outer = run.process.windowRect();
  // Same width as in ShowsCaptionPlacementButtonAndFocus: only the scroll range grows.
  EXPECT_EQ(outer.right - outer.left, 556) << "the window does not grow with its label";

  // Scrolling to the far right moves the content, labels with it, to the left.
  PostMessageA(run.process.window(), WM_HSCROLL, SB_RIGHT, 0);
  // The message is posted, so it is handled later; the loop polls every 50 ms until the label's
  // left edge moves or 5 s pass.
  RECT scrolled = longDirectory;
  const ULONGLONG until = GetTickCount64() + 5000;
  while (scrolled.left == longDirectory.left && GetTickCount64() < until) {
    Sleep(50);
    GetWindowRect(labels[1], &scrolled);
  }
  EXPECT_LT(scrolled.left, longDirectory.left);
  EXPECT_LE(scrolled.right, client.right) << "the end of the label comes into view";
  // The label's end must land within SM_CXVSCROLL pixels of the client's right edge, so scrolling
  // reaches the end without leaving a wide gap.
  EXPECT_GE(scrolled.right, client.right - GetSystemMetrics(SM_CXVSCROLL));

  run.process.clickButton();
  EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
}

// A request in the start-up information to show the program maximised or
// minimised is honoured.
TEST(MainWindow, HonoursTheStartUpShowCommand) {
  // Each case pairs a show command for the start-up information with the expected maximised and
  // minimised states.
  struct Case {
    WORD show;
    bool zoomed;
    bool iconic;
  };
  // SW_SHOWMINNOACTIVE must leave the window minimised; SW_SHOWNORMAL must leave it neither
  // maximised nor minimised.
  for (const Case c : {Case{SW_SHOWMAXIMIZED, true, false}, Case{SW_SHOWMINNOACTIVE, false, true},
                       Case{SW_SHOWNORMAL, false, false}}) {
    SCOPED_TRACE("show command " + std::to_string(c.show));
    // A fresh directory and process each time, so one show command cannot affect the next run.
    launcher::TempDir dir;
    launcher::Program process(program(), quotedProgram(), dir.path(), c.show);
    ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
    // The BOOL results are turned into bool before comparing with the expected flags.
    EXPECT_EQ(IsZoomed(process.window()) != FALSE, c.zoomed);
    EXPECT_EQ(IsIconic(process.window()) != FALSE, c.iconic);
    process.postClose();
    EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  }
}

// ---------------------------------------------------------------- the labels

struct LabelCase {
  // The name lambda at the end of INSTANTIATE_TEST_SUITE_P uses this as the test name, so it must
  // be a unique identifier.
  const char* name;
  std::string tail;  // everything after the quoted program name, separators included
  std::string label1;
  std::string label2;
};

using testdata::PrintTo;

class CommandLineLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CommandLineLabels, ShowFileNameAndDirectory) {
  const LabelCase& c = GetParam();
  // An empty tail gives the bare quoted program name with no argument.
  ProgramRun run(quotedProgram() + c.tail);
  ASSERT_NE(run.process.waitForWindow(kWindowTimeoutMs), nullptr);

  EXPECT_EQ(run.process.caption(), "Kestrum.dat Patch");
  const std::vector<HWND> labels = run.process.labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(launcher::windowText(labels[0]), c.label1);
  EXPECT_EQ(launcher::windowText(labels[1]), c.label2);
  EXPECT_EQ(run.process.findMessageBox(), nullptr);

  run.process.clickButton();
  EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
}

// Worked cases: the text splits at its last backslash or colon; " D:\Data\" gives "" and
// "D:\Data", while a root keeps its backslash ("D:\"). Forward slashes do not split, so
// "D:/Data/base.dat" gives "/Data/base.dat" and "D:". Quotes group and are dropped, even mid-word
// ("a"b c"d" gives "ab cd"). Tabs and control bytes separate like spaces. No argument, or more
// than one, gives "Kestrum.DAT" and "".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineLabels,
    ::testing::Values(
        LabelCase{"NoArgument", "", "Kestrum.DAT", ""},
        LabelCase{"FullPath", R"( D:\Data\Stock\base.dat)", "base.dat", R"(D:\Data\Stock)"},
        LabelCase{"DriveRoot", R"( D:\base.dat)", "base.dat", R"(D:\)"},
        LabelCase{"ShareSubdirectory", R"( \\server\share\db\base.dat)", "base.dat",
                  R"(\\server\share\db)"},
        LabelCase{"Share", R"( \\server\share\base.dat)", "base.dat", R"(\\server\share)"},
        LabelCase{"DriveRelative", R"( D:base.dat)", "base.dat", "D:"},
        LabelCase{"BareName", " base.dat", "base.dat", ""},
        LabelCase{"Rooted", R"( \base.dat)", "base.dat", R"(\)"},
        LabelCase{"TrailingBackslash", R"( D:\Data\)", "", R"(D:\Data)"},
        LabelCase{"RootOnly", R"( D:\)", "", R"(D:\)"},
        LabelCase{"DoubleBackslash", R"( D:\Data\\base.dat)", "base.dat", R"(D:\Data\\)"},
        LabelCase{"ForwardSlashes", " D:/Data/base.dat", "/Data/base.dat", "D:"},
        LabelCase{"StreamColon", R"( D:\Data\base.dat:x)", "x", R"(D:\Data\base.dat:)"},
        LabelCase{"QuotedWithSpace", R"( "D:\My Data\base.dat")", "base.dat", R"(D:\My Data)"},
        LabelCase{"QuotedInTheMiddle", R"( D:\"My Data"\base.dat)", "base.dat", R"(D:\My Data)"},
        LabelCase{"QuotedBackslashBeforeQuote", R"( "D:\My Data\")", "", R"(D:\My Data)"},
        LabelCase{"UnclosedQuote", R"( "D:\Data\base.dat)", "base.dat", R"(D:\Data)"},
        LabelCase{"SeveralQuotedStretches", R"( a"b c"d)", "ab cd", ""},
        LabelCase{"EmptyQuotesDropped", R"( "" D:\base.dat "")", "base.dat", R"(D:\)"},
        LabelCase{"UnquotedSpaceMakesTwo", R"( D:\My Data\base.dat)", "Kestrum.DAT", ""},
        LabelCase{"TwoArguments", R"( D:\a.dat D:\b.dat)", "Kestrum.DAT", ""},
        LabelCase{"TabSeparates", "\tD:\\base.dat", "base.dat", "D:\\"},
        LabelCase{"ControlCharacterSeparates", "\x1f" "D:\\base.dat\x01", "base.dat", "D:\\"},
        LabelCase{"QuotedSpacesOnly", R"( "   ")", "   ", ""},
        LabelCase{"AmpersandKeptInText", R"( D:\Data\R&D\base.dat)", "base.dat", R"(D:\Data\R&D)"},
        LabelCase{"HighBytesAreCharacters", " D:\\\xC4rger\\\xFC" "ber.dat", "\xFC" "ber.dat",
                  "D:\\\xC4rger"}),
    [](const ::testing::TestParamInfo<LabelCase>& param) { return std::string(param.param.name); });

// The program's own path, unquoted and holding a space, is split like any other text.
TEST(ProgramNameWithSpace, LaterPiecesCountAsArguments) {
  launcher::TempDir place;
  // The folder name holds a space, so the unquoted path of the copy splits there.
  const std::string folder = place.file("My Dir");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string copy = folder + "\\kestrum-patch.exe";
  launcher::copyFileOrThrow(program(), copy);

  struct Case {
    std::string tail;
    std::string label1;
    std::string label2;
  };
  // "<place>\My" is the program's name; "Dir\kestrum-patch.exe" is argument 1.
  const std::vector<Case> cases = {
      {"", "kestrum-patch.exe", "Dir"},
      {" D:\\base.dat", "Kestrum.DAT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tail: '" + c.tail + "'");
    // The copy's path goes unquoted as the start of the command line. With an empty tail,
    // "Dir\kestrum-patch.exe" is the one argument; with " D:\base.dat" there are two, so the
    // labels fall back to "Kestrum.DAT" and "".
    launcher::Program process(copy, copy + c.tail, place.path());
    ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
    const std::vector<HWND> labels = process.labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(launcher::windowText(labels[0]), c.label1);
    EXPECT_EQ(launcher::windowText(labels[1]), c.label2);
    process.clickButton();
    EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  }
}

// ---------------------------------------------------------------- ending

struct EndCase {
  const char* name;
  // Zero selects postClose in the test body.
  WORD key;  // 0: no key, WM_CLOSE instead
  bool withAlt;
  // When false, the program must still be running one second after the key.
  bool endsTheProgram;
};

class Ending : public ::testing::TestWithParam<EndCase> {};

TEST_P(Ending, ByKeyOrCloseRequest) {
  const EndCase& c = GetParam();
  ProgramRun run(quotedProgram());
  ASSERT_NE(run.process.waitForWindow(kWindowTimeoutMs), nullptr);
  // Enter and Space act on the focused button, so this focus is required before any key is
  // pressed.
  ASSERT_EQ(run.process.waitForFocus(run.process.button(), 5000), run.process.button())
      << "the button holds the focus";

  if (c.key == 0)
    run.process.postClose();
  else if (c.withAlt)
    run.process.pressAltKey(c.key);
  else
    run.process.pressKey(c.key);

  if (c.endsTheProgram) {
    EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
    return;
  }
  // An empty result means the process was still running after 1000 ms.
  EXPECT_FALSE(run.process.waitForExit(1000).has_value()) << "the key must not end the program";
  EXPECT_TRUE(IsWindowVisible(run.process.window()));
  // The program is still running after the key, so the button ends it and the exit status is
  // checked.
  run.process.clickButton();
  EXPECT_EQ(run.process.waitForExit(kExitTimeoutMs), 0u);
}

// Escape is the only key here that must leave the program running.
INSTANTIATE_TEST_SUITE_P(Keys, Ending,
                         ::testing::Values(EndCase{"Enter", VK_RETURN, false, true},
                                           EndCase{"Space", VK_SPACE, false, true},
                                           EndCase{"Escape", VK_ESCAPE, false, false},
                                           EndCase{"AltF4", VK_F4, true, true},
                                           EndCase{"CloseRequest", 0, false, true}),
                         [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

}  // namespace
