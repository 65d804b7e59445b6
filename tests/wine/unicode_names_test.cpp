// Names that the code page cannot hold, under Wine with the German code page
// (1252; the test's own locale, tests/wine/CMakeLists.txt). Each case is
// started with CreateProcessW, as Explorer or a shell starts the program for
// such a name, with the stand-in client library beside a copy of the program.
// The request must name the file that was given: in the code page's bytes
// where it holds the name, otherwise in UTF-8 with the attach saying so;
// never a best-fit look-alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher.h"
#include "standin_place.h"
#include "support/case_name.h"

namespace {

using standin::attachLine;
using standin::Place;
using standin::switchCalls;

constexpr DWORD kWindowTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 30000;

std::string inCodePage(const std::wstring& text, UINT codePage) {
  if (text.empty()) return {};
  const int units = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), units, out.data(), length, nullptr, nullptr);
  return out;
}

class UnicodeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 1252u) << "the test's locale should give Wine the German code page";
  }
};

struct NameCase {
  const char* name;
  std::wstring folder;                 // under the test's directory; empty: the directory itself
  std::wstring file;                   // the database named on the command line
  std::vector<std::wstring> siblings;  // other databases beside it, never to be switched
  bool utf8;                           // the code page cannot hold the path
};

using testdata::PrintTo;

class NamedFile : public UnicodeNames, public ::testing::WithParamInterface<NameCase> {};

// A success closes the window at once. So the labels are read while the
// program still works on the switch (the stand-in's start takes a while):
// Label2, which the switch never changes, as the system holds its text;
// Label1 by asking the program, which answers at its message loop's first
// turn, after the outcome and before the close timer's tick.
TEST_P(NamedFile, IsTheFileSwitchedAndShownAsGiven) {
  const NameCase& c = GetParam();
  Place place(true);
  launcher::ScopedEnv slowStart("KP_STANDIN_START_DELAY_MS", "1500");
  const std::string log = place.dir().file("record.log");
  launcher::ScopedEnv logEnv("KESTRUM_PATCH_LOG", log);
  std::wstring folder = launcher::widen(place.dir().path());
  if (!c.folder.empty()) {
    folder += L"\\" + c.folder;
    launcher::createDirectory(folder);
  }
  const std::wstring target = folder + L"\\" + c.file;
  launcher::writeFile(target, "the database");
  for (const std::wstring& sibling : c.siblings) launcher::writeFile(folder + L"\\" + sibling, "another database");

  launcher::Program process(launcher::widen(place.program()), L"\"" + launcher::widen(place.program()) + L"\" \"" +
                                                                  target + L"\"",
                            launcher::widen(place.dir().path()));
  ASSERT_NE(process.waitForFormWindow(kWindowTimeoutMs), nullptr);
  const std::vector<HWND> labels = process.waitForLabels(kWindowTimeoutMs);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(launcher::waitForStoredText(labels[1], folder, kWindowTimeoutMs), folder);
  EXPECT_EQ(launcher::windowTextW(labels[0], kWindowTimeoutMs), c.file + L" korrigiert");
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u) << "a success closes the window by itself";

  const std::string sent = c.utf8 ? inCodePage(target, CP_UTF8) : inCodePage(target, 1252);
  EXPECT_EQ(place.calls(), switchCalls(sent, c.utf8));
  // The record names the file as given, in UTF-8.
  const std::vector<std::string> logged = standin::lines(launcher::readFile(log));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].substr(26), "kestrum-patch: " + inCodePage(target, CP_UTF8) + ": korrigiert");
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamedFile,
    ::testing::Values(
        // Best fit would make this "Anna.fdb", which exists.
        NameCase{"LookAlikeBesideIt", L"", L"\u0100nna.fdb", {L"Anna.fdb"}, true},
        // Outside the code page: "????.fdb", a pattern that matches any such name.
        NameCase{"Cyrillic", L"", L"\u0401\u043B\u043A\u0430.fdb", {L"Abcd.fdb"}, true},
        NameCase{"CyrillicFolder", L"\u0411\u0430\u0437\u0430", L"base.fdb", {}, true},
        // The code page holds it: its bytes and the plain attach, as always.
        NameCase{"UmlautInTheCodePage", L"M\u00FCller", L"M\u00FCller.fdb", {}, false}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

// Deeper than MAX_PATH: found by the wide calls and sent whole.
TEST_F(UnicodeNames, PathPastMaxPathIsFoundAndSentWhole) {
  Place place(true);
  std::wstring folder = launcher::widen(place.dir().path());
  const std::wstring level(60, L'd');
  while (folder.size() < 300) {
    folder += L"\\" + level;
    launcher::createDirectory(L"\\\\?\\" + folder);
  }
  const std::wstring target = folder + L"\\base.fdb";
  launcher::writeFile(L"\\\\?\\" + target, "the database");
  ASSERT_GT(target.size(), 260u);

  launcher::Program process(launcher::widen(place.program()),
                            L"\"" + launcher::widen(place.program()) + L"\" \"" + target + L"\"",
                            launcher::widen(place.dir().path()));
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), switchCalls(inCodePage(target, 1252)));
}

// A name whose UTF-8 the start request's 16-bit length cannot hold: red,
// with the reason, and no request at all. Only a name of many characters
// beyond the code page gets there within a command line's 32767 units; the
// ".." steps keep the file itself findable.
TEST_F(UnicodeNames, NameLongerThanTheRequestHoldsIsRefusedWithTheReason) {
  Place place(true);
  const std::string log = place.dir().file("record.log");
  launcher::ScopedEnv logEnv("KESTRUM_PATCH_LOG", log);
  const std::wstring folder = launcher::widen(place.dir().path());
  launcher::writeFile(folder + L"\\big.fdb", "the database");
  std::wstring target = folder;
  while (inCodePage(target, CP_UTF8).size() <= 65600) target += L"\\\u6F22\u6F22\u6F22\u6F22\u6F22\u6F22\u6F22\u6F22\\..";
  target += L"\\big.fdb";
  ASSERT_LT(target.size(), 32000u);

  launcher::Program process(launcher::widen(place.program()),
                            L"\"" + launcher::widen(place.program()) + L"\" \"" + target + L"\"",
                            launcher::widen(place.dir().path()));
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  const std::vector<HWND> labels = process.waitForLabels(kWindowTimeoutMs);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(launcher::windowTextW(labels[0], kWindowTimeoutMs), L"big.fdb NICHT KORRIGIERT");
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);

  // Neither the header read nor the switch sends what its request cannot hold.
  EXPECT_EQ(place.calls(), (std::vector<std::string>{attachLine(true), "detach", attachLine(true), "detach"}))
      << "nothing sent truncated";
  const std::string logged = launcher::readFile(log);
  EXPECT_NE(logged.find(": NICHT KORRIGIERT: Datenbankname ist "), std::string::npos) << logged.substr(0, 200);
  EXPECT_NE(logged.find(" Bytes lang; die Dienstanforderung fasst h\xC3\xB6" "chstens 65529"), std::string::npos);
}

// In a console window the companion writes text, not bytes: the console
// shows a name outside the code page and a folder's umlauts as they are,
// where UTF-8 written as bytes would show in the console's code page.
TEST_F(UnicodeNames, ConsoleCompanionShowsTheNameAsItIsInAConsole) {
  Place place(true);
  const std::string companion = place.dir().file("kestrum-patch.com");
  launcher::copyFileOrThrow(launcher::companionUnderTest(KP_PROGRAM_COM), companion);
  const std::wstring dir = launcher::widen(place.dir().path());
  launcher::createDirectory(dir + L"\\Pr\u00FCfung");
  const std::wstring target = L"Pr\u00FCfung\\\u0401\u043B\u043A\u0430.fdb";
  launcher::writeFile(dir + L"\\" + target, "the database");

  const launcher::ConsoleRun run = launcher::runInConsole(
      launcher::widen(companion), L"\"" + launcher::widen(companion) + L"\" " + target, dir, kExitTimeoutMs);

  ASSERT_TRUE(run.exitCode.has_value()) << "still running after " << kExitTimeoutMs << " ms";
  EXPECT_EQ(*run.exitCode, 0u);
  // The report on standard output, then the record line on standard error.
  EXPECT_EQ(run.screen, L"Datei: " + target + L"\nErgebnis: korrigiert\nkestrum-patch: " + target + L": korrigiert");
  EXPECT_EQ(place.calls(), switchCalls(inCodePage(dir + L"\\" + target, CP_UTF8), true));
}

}  // namespace
