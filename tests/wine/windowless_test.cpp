// The Windows programs where nobody sees a window, under Wine with the
// stand-in client library: kestrum-patch.exe started on a window station of
// its own that is not visible (as a service or a scheduled task without a
// logged-on user starts it), and kestrum-patch.com. Each run must end by
// itself, with the outcome as its status and the report on standard output;
// a window there would wait for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher.h"
#include "standin_place.h"
#include "support/case_name.h"

namespace {

using standin::attachLine;
using standin::Place;
using standin::startLine;

// Far more than any run takes: a run that waits for a click fails here.
constexpr DWORD kRunTimeoutMs = 30000;

struct OutcomeCase {
  const char* name;
  bool fileExists;
  std::string failingCalls;
  DWORD status;
  std::string outcomeWords;
};

using testdata::PrintTo;

const auto kOutcomes = ::testing::Values(OutcomeCase{"Switched", true, "", 0, "korrigiert"},
                                         OutcomeCase{"NotSwitched", true, "start", 1, "NICHT KORRIGIERT"},
                                         OutcomeCase{"NoSuchFile", false, "", 2, "Datei nicht gefunden"});

struct Program {
  const char* name;
  const char* file;
  bool onInvisibleStation;
};

class Windowless : public ::testing::TestWithParam<std::tuple<Program, OutcomeCase>> {};

TEST_P(Windowless, EndsByItselfWithTheStatusAndTheReport) {
  const auto& [program, c] = GetParam();
  Place place(true, c.failingCalls);
  launcher::copyFileOrThrow(launcher::companionUnderTest(KP_PROGRAM_COM), place.dir().file("kestrum-patch.com"));
  const std::string target = place.dir().file("base.fdb");
  if (c.fileExists) launcher::writeFile(target, "the database");
  const std::wstring executable = launcher::widen(place.dir().file(program.file));
  const std::optional<launcher::InvisibleDesktop> invisible =
      program.onInvisibleStation ? std::make_optional<launcher::InvisibleDesktop>() : std::nullopt;

  const launcher::CapturedRun run =
      launcher::runCaptured(executable, L"\"" + executable + L"\" " + launcher::widen(target),
                            launcher::widen(place.dir().path()), invisible ? invisible->name() : L"", kRunTimeoutMs);

  ASSERT_TRUE(run.exitCode.has_value()) << "still running after " << kRunTimeoutMs << " ms";
  EXPECT_EQ(*run.exitCode, c.status);
  std::string report = "Datei: " + target + "\nErgebnis: " + c.outcomeWords + "\n";
  if (c.status == 1) report.insert(report.size(), "Grund: stand-in failure\n");
  EXPECT_EQ(run.out, report);
  std::string record = "kestrum-patch: " + target + ": " + c.outcomeWords;
  if (c.status == 1) record += ": stand-in failure";
  EXPECT_EQ(run.err, record + "\n");
  if (c.fileExists)
    EXPECT_EQ(place.calls().front(), attachLine());
  else
    EXPECT_EQ(place.calls(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, Windowless,
    ::testing::Combine(::testing::Values(Program{"WindowProgramOnAnInvisibleStation", "kestrum-patch.exe", true},
                                         Program{"ConsoleCompanion", "kestrum-patch.com", false}),
                       kOutcomes),
    [](const auto& param) {
      return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
    });

// Where the client reaches neither a server nor an embedded engine: the
// stand-in fails the attach with the client's network error and says, through
// Firebird's object interface, which Firebird it is and where its plugins
// lie. The reason gets the line, in the Windows words, only where the engine
// that version loads is missing there; a server's refusal keeps its own
// words alone.
struct NoEngineCase {
  const char* name;
  std::string code;
  std::string version;
  std::string engineFile;  // put in the plugin directory; "" for none
  bool line;
};

void PrintTo(const NoEngineCase& c, std::ostream* os) { *os << c.name; }

class NoEngine : public ::testing::TestWithParam<NoEngineCase> {};

TEST_P(NoEngine, TheReasonSaysWhatBringsOne) {
  const NoEngineCase& c = GetParam();
  Place place(true, "attach");
  const std::string plugins = place.dir().file("plugins");
  ASSERT_TRUE(CreateDirectoryA(plugins.c_str(), nullptr));
  if (!c.engineFile.empty()) launcher::writeFile(plugins + "\\" + c.engineFile, "an engine");
  launcher::ScopedEnv code("KP_STANDIN_CODE", c.code);
  launcher::ScopedEnv texts("KP_STANDIN_TEXTS",
                            "Unable to complete network request to host \"localhost\".|Failed to establish a connection.");
  launcher::ScopedEnv version("KP_STANDIN_VERSION", c.version);
  launcher::ScopedEnv pluginDirectory("KP_STANDIN_PLUGINS", plugins);
  const std::string program = place.dir().file("kestrum-patch.com");
  launcher::copyFileOrThrow(launcher::companionUnderTest(KP_PROGRAM_COM), program);
  const std::string target = place.dir().file("base.fdb");
  launcher::writeFile(target, "the database");

  const launcher::CapturedRun run =
      launcher::runCaptured(launcher::widen(program), L"\"" + launcher::widen(program) + L"\" " + launcher::widen(target),
                            launcher::widen(place.dir().path()), L"", kRunTimeoutMs);

  ASSERT_TRUE(run.exitCode.has_value()) << "still running after " << kRunTimeoutMs << " ms";
  EXPECT_EQ(*run.exitCode, 1u);
  std::string report = "Datei: " + target +
                       "\nErgebnis: NICHT KORRIGIERT\nGrund: Unable to complete network request to host "
                       "\"localhost\".\nFailed to establish a connection\n";
  if (c.line)
    report += "kein Firebird-Server antwortet auf diesem Rechner, und keine eingebettete Firebird-Engine ist "
              "installiert; Firebird installieren oder den Dienst des installierten Firebird-Servers starten\n";
  EXPECT_EQ(run.out, report);
}

// isc_network_error, and isc_login for a server that refused.
INSTANTIATE_TEST_SUITE_P(
    Table, NoEngine,
    ::testing::Values(NoEngineCase{"Firebird4WithoutEngine", "335544721", "4.0", "", true},
                      NoEngineCase{"Firebird4WithItsEngine", "335544721", "4.0", "Engine13.dll", false},
                      // Firebird 3's client loads Engine12, not the Engine13 beside it.
                      NoEngineCase{"Firebird3WithAnotherEngine", "335544721", "3.0", "Engine13.dll", true},
                      NoEngineCase{"Firebird3WithItsEngine", "335544721", "3.0", "engine12.dll", false},
                      NoEngineCase{"ServerRefusedTheLogin", "335544472", "4.0", "", false}),
    [](const auto& param) { return std::string(param.param.name); });

// Ctrl+C in the console while the client library's call is under way ends
// the companion at once, with the system's status for it; the stand-in's
// start would take 20 s. The launcher joins the companion's console to send
// the event there.
TEST(ConsoleCompanion, CtrlCEndsTheRunAtOnce) {
  Place place(true);
  launcher::ScopedEnv slowStart("KP_STANDIN_START_DELAY_MS", "20000");
  const std::string program = place.dir().file("kestrum-patch.com");
  launcher::copyFileOrThrow(launcher::companionUnderTest(KP_PROGRAM_COM), program);
  const std::string target = place.dir().file("base.fdb");
  launcher::writeFile(target, "the database");

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + launcher::widen(program) + L"\" " + launcher::widen(target);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(launcher::widen(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_NEW_CONSOLE, nullptr, launcher::widen(place.dir().path()).c_str(), &startup,
                             &process));
  const ULONGLONG until = GetTickCount64() + kRunTimeoutMs;
  // The header read comes first and is not slowed: wait for the switch's own start.
  const auto switchStarted = [&place] {
    const std::vector<std::string> calls = place.calls();
    return !calls.empty() && calls.back().rfind("start 08", 0) == 0;
  };
  while (!switchStarted() && GetTickCount64() < until) Sleep(20);
  ASSERT_TRUE(switchStarted()) << "the switch's start call never began";

  FreeConsole();
  ASSERT_TRUE(AttachConsole(process.dwProcessId));
  SetConsoleCtrlHandler(nullptr, TRUE);  // the launcher itself stays
  EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  const DWORD waited = WaitForSingleObject(process.hProcess, 5000);
  FreeConsole();
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 255);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "Ctrl+C did not end the run";
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0xC000013Au);
  EXPECT_EQ(place.calls().back().rfind("start ", 0), 0u) << "nothing follows the interrupted call";
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace
