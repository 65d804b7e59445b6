// Where the Windows program takes its client library from, under Wine: the
// stand-in beside the program, in a folder on PATH, or only in the working
// directory (never loaded); in the folder that Firebird's registry entry
// names in the registry view of the program's bitness, with what it imports
// beside it, and one named only in the other bitness's view; and a library of
// the other bitness beside the program. Where the other bitness is meant, the
// reason names it and the program of the zip that fits it. The program under
// test is of the launcher's bitness: the tests run for both builds.
#include "patch_run_support.h"
#include "support/case_name.h"

namespace patch_run {
namespace {

constexpr bool kProgramIs64Bit = sizeof(void*) == 8;
// The reason's words for the program's bitness and the other one, and the
// program of the zip that fits the other.
constexpr const char* kOwnBitness = kProgramIs64Bit ? "64-Bit" : "32-Bit";
constexpr const char* kOtherBitness = kProgramIs64Bit ? "32-Bit" : "64-Bit";
constexpr const char* kOtherZipProgram = kProgramIs64Bit ? "i686\\kestrum-patch.exe" : "x86_64\\kestrum-patch.exe";

// Starts the program on an empty Kestrum.DAT in `work` and checks what follows
// from whether its client library was loaded: green, closed by itself, and
// the stand-in's three calls; or red, "OK" to end it, and nothing called.
// Gives the report that Ctrl+C copied where it was red, for the case to read
// its reason.
std::string runOnEmptyTarget(Place& place, const launcher::TempDir& work, bool loaded) {
  const std::string target = work.file("Kestrum.DAT");
  launcher::writeFile(target, "");
  launcher::clearClipboard();
  launcher::Program process(place.program(), place.commandLine(""), work.path());
  EXPECT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  if (loaded) {
    EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kGreen, kPixelTimeoutMs), kGreen);
    EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(place.calls(), switchCalls(target));
    return {};
  }
  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  process.pressCtrlKey('C');
  std::string report = launcher::clipboardText("", kClipboardTimeoutMs);
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), std::vector<std::string>{}) << "a library of the working directory was called";
  return report;
}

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

using testdata::PrintTo;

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

  const std::string copied = runOnEmptyTarget(place, work, c.loaded);
  if (c.loaded) return;
  // The reason names what was looked for and where, so that a user who kept
  // the library beside the database learns where it belongs.
  const std::vector<std::string> report = lines(copied);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(),
            "Grund: Client-Bibliothek nicht ladbar: gds32.dll, fbclient.dll "
            "(gesucht neben dem Programm, in den Systemordnern und auf PATH, dann in Firebirds Installationsordner "
            "laut Registrierung)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibrarySearch,
    ::testing::Values(SearchCase{"BesideTheProgram", StandInAt::ProgramFolder, true},
                      SearchCase{"InAFolderOnPath", StandInAt::FolderOnPath, true},
                      SearchCase{"OnlyInTheWorkingDirectory", StandInAt::WorkingDirectory, false}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- the client where Firebird installs it

// Nothing near the program: Firebird's registry entry names the installation,
// whose fbclient.dll needs a library of its own beside it, as the real one
// needs its C++ runtime and ICU. The program loads that client so that its
// own folder is searched for what it imports; the working directory, where
// the user's files lie, still is not. The program reads the entry in the
// registry view of its own bitness: an installation of the other bitness,
// whose client it could not load, is only named in the reason.
enum class RuntimeAt { InstallationFolder, WorkingDirectory };

struct InstallationCase {
  const char* name;
  RuntimeAt runtime;
  bool loaded;
  launcher::RegistryView view = launcher::RegistryView::Own;
};

class RegisteredInstallation : public ::testing::TestWithParam<InstallationCase> {};

TEST_P(RegisteredInstallation, LoadsTheClientWithWhatLiesBesideIt) {
  const InstallationCase& c = GetParam();
  Place place(false);
  launcher::TempDir work;
  launcher::TempDir installation;
  const std::string client = installation.file("fbclient.dll");
  launcher::copyFileOrThrow(launcher::windowsPath(KP_INSTALLED_CLIENT_DLL), client);
  const std::string runtime = launcher::windowsPath(KP_CLIENT_RUNTIME_DLL);
  const std::string runtimeName = runtime.substr(runtime.rfind('\\') + 1);
  const launcher::TempDir& runtimeFolder = c.runtime == RuntimeAt::InstallationFolder ? installation : work;
  launcher::copyFileOrThrow(runtime, runtimeFolder.file(runtimeName));
  if (c.view == launcher::RegistryView::Other && !launcher::hasTwoRegistryViews())
    GTEST_SKIP() << "32-bit Windows keeps one registry view";
  launcher::ScopedFirebirdInstance registered(installation.path() + "\\", c.view);
  ASSERT_TRUE(registered.set()) << "the prefix had a Firebird registered before";

  const std::string copied = runOnEmptyTarget(place, work, c.loaded);
  if (c.loaded) return;
  if (c.view == launcher::RegistryView::Other) {
    const std::vector<std::string> report = windowsLines(copied);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), std::string("Registrierung: nur ein ") + kOtherBitness + "-Firebird in " +
                                 installation.path() + "\\, aber " + kOwnBitness + "-Programm: zu ihm passt " +
                                 kOtherZipProgram + " aus dem Zip-Archiv");
    return;
  }
  // The installation's client is named as found and not loadable, whatever
  // the system's words for the library it lacks.
  const std::vector<std::string> report = windowsLines(copied);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back().rfind(client + ": ", 0), 0u) << report.back();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegisteredInstallation,
    ::testing::Values(InstallationCase{"RuntimeBesideTheClient", RuntimeAt::InstallationFolder, true},
                      InstallationCase{"RuntimeOnlyInTheWorkingDirectory", RuntimeAt::WorkingDirectory, false},
                      InstallationCase{"OnlyInTheOtherBitnessView", RuntimeAt::InstallationFolder, false,
                                       launcher::RegistryView::Other}),
    [](const ::testing::TestParamInfo<InstallationCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- a library of the other bitness

#ifdef KP_STANDIN_OTHER_BITNESS_DLL

// A gds32.dll of the other bitness beside the program, the most common wrong
// client (a 32-bit one beside the 64-bit program, a 64-bit one beside the
// 32-bit program). The reason keeps the names and places, and adds the file
// the system found with the system's words for it, then its bitness and the
// program of the zip that fits it. The log holds the same reason on one line.
TEST(LibraryOfTheOtherBitness, ReasonNamesTheFileAndItsBitness) {
  Place place(false);
  const std::string library = place.dir().file("gds32.dll");
  launcher::copyFileOrThrow(launcher::windowsPath(KP_STANDIN_OTHER_BITNESS_DLL), library);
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
  EXPECT_EQ(report[4], std::string(kOtherBitness) + "-Bibliothek, aber " + kOwnBitness + "-Programm: zu ihr passt " +
                           kOtherZipProgram + " aus dem Zip-Archiv");

  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(place.calls(), std::vector<std::string>{}) << "the library of the other bitness was called";
  const std::vector<std::string> logged = lines(launcher::readFile(log));
  ASSERT_EQ(logged.size(), 1u) << launcher::readFile(log);
  ASSERT_GT(logged[0].size(), 26u);
  EXPECT_EQ(logged[0].substr(26), "kestrum-patch: " + target + ": NICHT KORRIGIERT: " + report[2].substr(7) + " | " +
                                      report[3] + " | " + report[4]);
}
#endif

}  // namespace
}  // namespace patch_run
