// The Windows program's patch run under Wine. Each test lays out a directory
// of its own with a copy of kestrum-patch.exe and, where the case wants one,
// the stand-in client library as gds32.dll beside it (or, for the library
// search, in the working directory or a folder on PATH); the stand-in records
// every call it gets in a log that the test reads afterwards. The outcome is
// read from the screen (a pixel of the client area) and from the labels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "launcher.h"
#include "standin_place.h"
#include "support/hex.h"

namespace {

constexpr DWORD kWindowTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kPixelTimeoutMs = 5000;
// The copy travels through Wine's clipboard owner in another process, which
// a loaded machine may keep waiting; polled, so a pass takes no longer.
constexpr DWORD kClipboardTimeoutMs = 20000;
constexpr int kBackgroundX = 6;  // left of and above every control
constexpr int kBackgroundY = 6;

const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kRed = RGB(255, 0, 0);

using testsupport::hex;
using standin::attachLine;
using standin::lines;
using standin::Place;
using standin::startLine;

struct Labels {
  std::string first, second;
};

Labels readLabels(const launcher::Program& process) {
  const std::vector<HWND> labels = process.labels();
  if (labels.size() != 2) return {"<" + std::to_string(labels.size()) + " labels>", ""};
  return {launcher::windowText(labels[0]), launcher::windowText(labels[1])};
}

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
  EXPECT_EQ(place.calls(), (std::vector<std::string>{attachLine(), startLine(place.dir().file("Kestrum.DAT")),
                                                     "detach"}));
}

struct ArgumentCase {
  const char* name;
  std::string existingFile;  // created in the test's directory
  std::string argument;      // relative to that directory
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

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
  EXPECT_EQ(place.calls(), (std::vector<std::string>{attachLine(), startLine(target), "detach"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SuccessWithArgument,
    ::testing::Values(ArgumentCase{"FullPath", "base.dat", "base.dat"},
                      ArgumentCase{"WildcardInLastComponent", "base.dat", "ba?e*.dat"},
                      ArgumentCase{"NameWithSpace", "my base.dat", "my base.dat"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- failure

struct FailureCase {
  const char* name;
  bool withClientLibrary;
  std::string failingCalls;
  std::vector<std::string> expectedCallWords;  // first word of each logged call
  std::string faultingCalls = "";              // write through a null pointer
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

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
        // A refused start gives up the connection's handle: no detach follows it.
        FailureCase{"StartRefused", true, "start", {"attach", "start"}},
        FailureCase{"AttachRefused", true, "attach", {"attach"}},
        FailureCase{"DetachRefused", true, "detach", {"attach", "start", "detach"}},
        // No gds32.dll or fbclient.dll anywhere Wine looks: nothing can be called.
        FailureCase{"NoClientLibrary", false, "", {}},
        // A library that faults is called no more: no detach, and no teardown
        // of it at the end, which ends with exit code 0 all the same.
        FailureCase{"FaultInAttach", true, "", {"attach"}, "attach"},
        FailureCase{"FaultInStart", true, "", {"attach", "start"}, "start"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- where the client library is found

// The program is started from a folder of the user's, as it is in ordinary
// use: the default target Kestrum.DAT lies there. A gds32.dll in that folder
// is somebody else's and must not run inside the program; one beside the
// program or in a folder on PATH is the client library, as the read-me says.
enum class StandInAt { ProgramFolder, WorkingDirectory, FolderOnPath };

struct SearchCase {
  const char* name;
  StandInAt where;
  bool loaded;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class LibrarySearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(LibrarySearch, LoadsTheStandInOnlyWhereTheClientLibraryBelongs) {
  const SearchCase& c = GetParam();
  Place place(c.where == StandInAt::ProgramFolder);
  launcher::TempDir work;
  launcher::TempDir onPath;
  const std::string standIn = launcher::windowsPath(KP_STANDIN_DLL);
  if (c.where == StandInAt::WorkingDirectory) launcher::copyFileOrThrow(standIn, work.file("gds32.dll"));
  if (c.where == StandInAt::FolderOnPath) launcher::copyFileOrThrow(standIn, onPath.file("gds32.dll"));
  // The child inherits the launcher's environment, PATH included.
  const char* inherited = std::getenv("PATH");
  launcher::ScopedEnv path("PATH", onPath.path() + ";" + (inherited != nullptr ? inherited : ""));
  const std::string target = work.file("Kestrum.DAT");
  launcher::writeFile(target, "");

  launcher::clearClipboard();
  launcher::Program process(place.program(), place.commandLine(""), work.path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);

  if (c.loaded) {
    EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kGreen, kPixelTimeoutMs), kGreen);
    EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(place.calls(), (std::vector<std::string>{attachLine(), startLine(target), "detach"}));
    return;
  }
  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  // The reason names what was looked for and where, so that a user who kept
  // the library beside the database learns where it belongs.
  process.pressCtrlKey('C');
  const std::vector<std::string> report = lines(launcher::clipboardText("", kClipboardTimeoutMs));
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(),
            "Grund: Client-Bibliothek nicht ladbar: gds32.dll, fbclient.dll "
            "(gesucht neben dem Programm, in den Systemordnern und auf PATH, dann in Firebirds Installationsordner "
            "laut Registrierung)");
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), std::vector<std::string>{}) << "the working directory's gds32.dll was called";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibrarySearch,
    ::testing::Values(SearchCase{"BesideTheProgram", StandInAt::ProgramFolder, true},
                      SearchCase{"InAFolderOnPath", StandInAt::FolderOnPath, true},
                      SearchCase{"OnlyInTheWorkingDirectory", StandInAt::WorkingDirectory, false}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- a library of the other bitness

#ifdef KP_STANDIN_I686_DLL

// The lines of a text as Windows writes it, each without its "\r\n".
std::vector<std::string> windowsLines(const std::string& text) {
  std::vector<std::string> out = lines(text);
  for (std::string& line : out)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return out;
}

// A 32-bit gds32.dll beside the 64-bit program, the most common wrong client.
// The reason keeps the names and places, and adds the file the system found
// with the system's words for it, then its bitness and the program of the zip
// that fits it. The log holds the same reason on one line.
TEST(LibraryOfTheOtherBitness, ReasonNamesTheFileAndItsBitness) {
  Place place(false);
  const std::string library = place.dir().file("gds32.dll");
  launcher::copyFileOrThrow(launcher::windowsPath(KP_STANDIN_I686_DLL), library);
  const std::string log = place.dir().file("record.log");
  launcher::ScopedEnv logEnv("KESTRUM_PATCH_LOG", log);
  const std::string target = place.dir().file("base.dat");
  launcher::writeFile(target, "");
  launcher::clearClipboard();
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);

  process.pressCtrlKey('C');
  const std::vector<std::string> report = windowsLines(launcher::clipboardText("", kClipboardTimeoutMs));
  ASSERT_EQ(report.size(), 5u) << launcher::clipboardText("", 0);
  EXPECT_EQ(report[2],
            "Grund: Client-Bibliothek nicht ladbar: gds32.dll, fbclient.dll "
            "(gesucht neben dem Programm, in den Systemordnern und auf PATH, dann in Firebirds Installationsordner "
            "laut Registrierung)");
  // The file in full, then what the system said, whatever its words.
  EXPECT_EQ(report[3].rfind(library + ": ", 0), 0u) << report[3];
  EXPECT_GT(report[3].size(), library.size() + 2) << report[3];
  EXPECT_EQ(report[4], "32-Bit-Bibliothek, aber 64-Bit-Programm: zu ihr passt i686\\kestrum-patch.exe aus dem Zip-Archiv");

  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), std::vector<std::string>{}) << "the 32-bit library was called";
  const std::vector<std::string> logged = lines(launcher::readFile(log));
  ASSERT_EQ(logged.size(), 1u) << launcher::readFile(log);
  ASSERT_GT(logged[0].size(), 26u);
  EXPECT_EQ(logged[0].substr(26), "kestrum-patch: " + target + ": NICHT KORRIGIERT: " + report[2].substr(7) + " | " +
                                      report[3] + " | " + report[4]);
}
#endif

// ---------------------------------------------------------------- the reason

// Ctrl+C puts the report on the clipboard, with the stand-in's texts as the
// reason: one line each. The stand-in writes in the ANSI code page (0xFC is
// "ü" in Windows-1252), which the clipboard's ANSI form gives back byte for
// byte. The log file named by KESTRUM_PATCH_LOG gets the record line in UTF-8.
TEST(Reason, OnTheClipboardAndInTheLog) {
  Place place(true, "start");
  launcher::ScopedEnv texts("KP_STANDIN_TEXTS", "Datenbank gesperrt|von M\xFCller.");
  const std::string log = place.dir().file("record.log");
  launcher::ScopedEnv logEnv("KESTRUM_PATCH_LOG", log);
  const std::string target = place.dir().file("base.dat");
  launcher::writeFile(target, "");
  launcher::clearClipboard();
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  EXPECT_EQ(readLabels(process).first, "base.dat NICHT KORRIGIERT");

  const std::string report =
      "Datei: " + target + "\r\nErgebnis: NICHT KORRIGIERT\r\nGrund: Datenbank gesperrt\r\nvon M\xFCller";
  process.pressCtrlKey('C');
  EXPECT_EQ(launcher::clipboardText("", kClipboardTimeoutMs), report);
  // The mouse resting on Label1 shows the same report as a tooltip.
  RECT label1{};
  GetWindowRect(process.labels().at(0), &label1);
  POINT onLabel{(label1.left + label1.right) / 2, (label1.top + label1.bottom) / 2};
  ScreenToClient(process.window(), &onLabel);
  EXPECT_EQ(process.hoverTooltip(onLabel, 5000), report);
  EXPECT_TRUE(process.running()) << "Ctrl+C must not end the program";
  EXPECT_EQ(readLabels(process).first, "base.dat NICHT KORRIGIERT");

  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  const std::vector<std::string> logged = lines(launcher::readFile(log));
  ASSERT_EQ(logged.size(), 1u) << launcher::readFile(log);
  const std::string line = "kestrum-patch: " + target + ": NICHT KORRIGIERT: Datenbank gesperrt | von M\xC3\xBCller";
  // "2024-01-02T03:04:05+01:00 " and the line.
  ASSERT_GT(logged[0].size(), 26u);
  EXPECT_EQ(logged[0].substr(26), line);
  EXPECT_EQ(logged[0][10], 'T');
}

// A relative argument is shown as typed and sent made absolute. A refused
// detach keeps the window open, so that its labels can be read.
TEST(RelativeArgument, LabelsShowItAsTypedAndTheRequestCarriesItAbsolute) {
  Place place(true, "detach");
  CreateDirectoryA(place.dir().file("sub").c_str(), nullptr);
  launcher::writeFile(place.dir().file("sub\\base.dat"), "");
  launcher::Program process(place.program(), place.commandLine(" sub\\base.dat"), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  const Labels labels = readLabels(process);
  EXPECT_EQ(labels.first, "base.dat NICHT KORRIGIERT");
  EXPECT_EQ(labels.second, "sub");
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(),
            (std::vector<std::string>{attachLine(), startLine(place.dir().file("sub\\base.dat")), "detach"}));
}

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

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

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
