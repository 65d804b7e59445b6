// The Windows program's patch run under Wine: success with and without an
// argument, each kind of failure, a target that is missing, and the window at
// every scale. The outcome is read from the screen (a pixel of the client
// area) and from the labels.
#include "patch_run_support.h"
#include "support/case_name.h"

namespace patch_run {
namespace {

// ---------------------------------------------------------------- success

// Without an argument the target is Kestrum.DAT in the working directory and
// the close timer runs its stored 5000 ms, long enough to see the green window.
// The labels show the name as it is; the server is asked for it made absolute
// against the working directory, since its own working directory is another.
TEST(Success, WithoutArgumentTurnsGreenAndClosesByItself) {
  Place place(true);
  launcher::writeFile(place.dir().file("Kestrum.DAT"), "");
  launcher::Program process(place.program(), place.commandLine(""), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);

  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kGreen, kPixelTimeoutMs), kGreen);
  const Labels labels = readLabels(process);
  EXPECT_EQ(labels.first, "Kestrum.DAT korrigiert");
  EXPECT_EQ(labels.second, "");

  // Nobody touches the window: the close timer's tick ends the program.
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), switchCalls(place.dir().file("Kestrum.DAT")));
}

struct ArgumentCase {
  const char* name;
  std::string existingFile;  // created in the test's directory
  std::string argument;      // relative to that directory
};

using testdata::PrintTo;

class SuccessWithArgument : public ::testing::TestWithParam<ArgumentCase> {};

// With one argument the close timer runs 100 ms: the green window is up only
// for a moment, and closing by itself is what shows the success. The request
// carries the path exactly as given.
TEST_P(SuccessWithArgument, ClosesByItselfAndAsksForTheGivenPath) {
  const ArgumentCase& c = GetParam();
  Place place(true);
  launcher::writeFile(place.dir().file(c.existingFile), "");
  const std::string target = place.dir().file(c.argument);
  launcher::Program process(place.program(), place.commandLine(" \"" + target + "\""),
                            place.dir().path());
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), switchCalls(target));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SuccessWithArgument,
    ::testing::Values(ArgumentCase{"FullPath", "base.dat", "base.dat"},
                      ArgumentCase{"WildcardInLastComponent", "base.dat", "ba?e*.dat"},
                      ArgumentCase{"NameWithSpace", "my base.dat", "my base.dat"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.name); });

// A launcher that leaves the program's name empty ("" or nothing before a
// blank) still gives it the first token: the argument after it is the one
// argument, never taken for the name.
struct EmptyNameCase {
  const char* name;
  std::string commandLineHead;  // what stands where the program's name would
};

class EmptyProgramName : public ::testing::TestWithParam<EmptyNameCase> {};

TEST_P(EmptyProgramName, TheArgumentIsTheTarget) {
  Place place(true);
  launcher::writeFile(place.dir().file("Kestrum.DAT"), "");
  const std::string target = place.dir().file("base.dat");
  launcher::writeFile(target, "");
  launcher::Program process(place.program(), GetParam().commandLineHead + " \"" + target + "\"", place.dir().path());
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), switchCalls(target));
}

INSTANTIATE_TEST_SUITE_P(Table, EmptyProgramName,
                         ::testing::Values(EmptyNameCase{"EmptyQuotes", "\"\""}, EmptyNameCase{"NothingBeforeABlank", ""}),
                         testdata::ByNameField{});

// ---------------------------------------------------------------- failure

struct FailureCase {
  const char* name;
  bool withClientLibrary;
  std::string failingCalls;
  std::vector<std::string> expectedCallWords;  // first word of each logged call
  std::string faultingCalls = "";              // write through a null pointer
};

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, TurnsRedAndStaysOpenUntilOk) {
  const FailureCase& c = GetParam();
  Place place(c.withClientLibrary, c.failingCalls, c.faultingCalls);
  const std::string content = "the database, untouched";
  launcher::writeFile(place.dir().file("base.dat"), content);
  const std::string target = place.dir().file("base.dat");
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);

  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  // The labels take the window's colour behind their text: the corner of
  // Label1, in the line's leading, shows it too.
  const std::vector<HWND> labelWindows = process.labels();
  ASSERT_EQ(labelWindows.size(), 2u);
  RECT label1{};
  GetWindowRect(labelWindows[0], &label1);
  POINT corner{label1.left, label1.top};
  ScreenToClient(process.window(), &corner);
  EXPECT_EQ(process.screenPixel(corner.x, corner.y), kRed);
  const Labels labels = readLabels(process);
  EXPECT_EQ(labels.first, "base.dat NICHT KORRIGIERT");
  EXPECT_EQ(labels.second, place.dir().path());
  EXPECT_EQ(process.findMessageBox(), nullptr) << "a failure shows no message box";

  // Well past the 100 ms tick the window is still there.
  EXPECT_FALSE(process.waitForExit(1000).has_value());
  EXPECT_TRUE(IsWindowVisible(process.window()));
  EXPECT_FALSE(launcher::dialogOfAnotherProcess(process.processId())) << "a crash dialog is showing";

  std::vector<std::string> words;
  for (const std::string& line : place.calls()) words.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(words, c.expectedCallWords);
  if (!place.calls().empty()) {
    EXPECT_EQ(place.calls().front(), attachLine());
  }

  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(launcher::readFile(target), content);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Failure,
    ::testing::Values(
        // A refused start gives up the connection's handle: no detach follows
        // it. The header is read before the switch and, as the engine refused,
        // again after it: it says nothing of read-only, so the failure stands.
        FailureCase{"StartRefused", true, "start",
                    {"attach", "start", "query", "detach", "attach", "start", "attach", "start", "query", "detach"}},
        // The login is refused once, at the header read.
        FailureCase{"AttachRefused", true, "attach", {"attach"}},
        FailureCase{"DetachRefused", true, "detach",
                    {"attach", "start", "query", "detach", "attach", "start", "detach", "attach", "start", "query",
                     "detach"}},
        // No gds32.dll or fbclient.dll anywhere Wine looks: nothing can be called.
        FailureCase{"NoClientLibrary", false, "", {}},
        // A library that faults is called no more: no detach, and no teardown
        // of it at the end, which ends with exit code 0 all the same.
        FailureCase{"FaultInAttach", true, "", {"attach"}, "attach"},
        FailureCase{"FaultInStart", true, "", {"attach", "start", "query", "detach", "attach", "start"}, "start"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- every scale

// At 96 and 120 pixels per inch the window has its stored outer size; above,
// it grows by the controls' own factor. At every one of them the result line,
// the folder and "OK" lie wholly inside the client area, with no scroll bar,
// and the outcome's red fills the background under the result line.
class Scale : public ::testing::TestWithParam<DWORD> {};

TEST_P(Scale, TheWholeWindowWithNoScrollBar) {
  const DWORD perInch = GetParam();
  launcher::ScopedLogPixels dpi(perInch);
  ASSERT_TRUE(dpi.set());
  Place place(true, "start");
  const std::string target = place.dir().file("Kestrum.DAT");
  launcher::writeFile(target, "");
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  ASSERT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  EXPECT_EQ(readLabels(process).first, "Kestrum.DAT NICHT KORRIGIERT");

  const RECT outer = process.windowRect();
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const RECT button = launcher::inClient(process.window(), process.button());
  if (perInch <= 120) {
    EXPECT_EQ(width, 556);
    EXPECT_EQ(height, 137);
  } else {
    // The button's width is 75 scaled by the same factor, to a pixel.
    const double factor = (button.right - button.left) / 75.0;
    EXPECT_GT(factor, 1.0);
    EXPECT_NEAR(width / 556.0, factor, 0.03) << width << " x " << height;
    EXPECT_NEAR(height / 137.0, factor, 0.03) << width << " x " << height;
  }
  EXPECT_EQ(process.style() & (WS_HSCROLL | WS_VSCROLL), 0);
  RECT client{};
  GetClientRect(process.window(), &client);
  for (HWND child : process.children()) {
    const RECT r = launcher::inClient(process.window(), child);
    if (launcher::className(child) == "tooltips_class32") continue;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
        << launcher::className(child) << " " << launcher::windowText(child) << " at " << r.left << "," << r.top << " "
        << r.right << "," << r.bottom << " in " << client.right << " x " << client.bottom;
  }
  // Under the result line: the label's own background, right of its text's
  // end (its last pixel column) and in its leading (its top row).
  const RECT label1 = launcher::inClient(process.window(), process.labels().at(0));
  EXPECT_EQ(process.screenPixel(label1.right - 1, label1.top), kRed);
  EXPECT_EQ(process.screenPixel(label1.left, label1.bottom - 1), kRed);

  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(LogPixels, Scale, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<DWORD>& param) {
                           return "Dpi" + std::to_string(param.param);
                         });

// ---------------------------------------------------------------- target missing

struct MissingCase {
  const char* name;
  std::string argument;  // relative to the test's directory
  void (*prepare)(const launcher::TempDir& dir);
  std::string label1;
};

class TargetMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(TargetMissing, KeepsTheColourAndCallsNothing) {
  const MissingCase& c = GetParam();
  Place place(true);
  c.prepare(place.dir());
  const std::string target = place.dir().file(c.argument);
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, face, kPixelTimeoutMs), face);
  const Labels labels = readLabels(process);
  EXPECT_EQ(labels.first, c.label1);
  EXPECT_EQ(labels.second, place.dir().path());

  EXPECT_FALSE(process.waitForExit(1000).has_value());
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), std::vector<std::string>{}) << "the client library was called";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetMissing,
    ::testing::Values(
        MissingCase{"Directory", "adir",
                    [](const launcher::TempDir& d) {
                      CreateDirectoryA(d.file("adir").c_str(), nullptr);
                    },
                    "adir"},
        MissingCase{"WildcardMatchingADirectoryFirst", "a*",
                    [](const launcher::TempDir& d) {
                      CreateDirectoryA(d.file("adir").c_str(), nullptr);
                    },
                    "a*"},
        MissingCase{"NoSuchFile", "absent.dat", [](const launcher::TempDir&) {}, "absent.dat"},
        MissingCase{"DatedBefore1980", "old.dat",
                    [](const launcher::TempDir& d) {
                      launcher::writeFile(d.file("old.dat"), "");
                      launcher::setLastWriteTime(d.file("old.dat"), 1979, 12, 30);
                    },
                    "old.dat"}),
    [](const ::testing::TestParamInfo<MissingCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace patch_run
