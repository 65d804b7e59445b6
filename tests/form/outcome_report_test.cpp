// The outcome report and the record line built from what the patch run
// caught: the words, the line breaks, and bytes from outside kept as they are.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/colors.h"
#include "form/caught_message.h"
#include "form/outcome.h"
#include "form/record_line.h"
#include "service/errors.h"
#include "support/case_name.h"

namespace {

// Names table rows after their `name` field, so a failing row says which it is.
template <class Row>
std::string caseName(const ::testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

using form::Outcome;
using form::OutcomeKind;

struct ReportCase {
  const char* name;
  Outcome outcome;
  std::string text;  // what the tooltip and the clipboard show
  std::string line;  // the record line
};

using testdata::PrintTo;

class Report : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Report, TextAndRecordLine) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(form::reportText(c.outcome), c.text);
  EXPECT_EQ(form::recordLine(c.outcome), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Report,
    ::testing::Values(
        ReportCase{"Switched",
                   {"/data/base.fdb", OutcomeKind::Switched, ""},
                   "Datei: /data/base.fdb\nErgebnis: korrigiert",
                   "kestrum-patch: /data/base.fdb: korrigiert"},
        ReportCase{"NoSuchFile",
                   {"Kestrum.DAT", OutcomeKind::NoSuchFile, ""},
                   "Datei: Kestrum.DAT\nErgebnis: Datei nicht gefunden",
                   "kestrum-patch: Kestrum.DAT: Datei nicht gefunden"},
        // The server's texts, joined with CR LF: lines in the report, one line in the record.
        ReportCase{"TwoServerTexts",
                   {"C:\\db\\base.fdb", OutcomeKind::NotSwitched,
                    "unavailable database\r\nI/O error during \"open\" operation"},
                   "Datei: C:\\db\\base.fdb\nErgebnis: NICHT KORRIGIERT\nGrund: unavailable database\n"
                   "I/O error during \"open\" operation",
                   "kestrum-patch: C:\\db\\base.fdb: NICHT KORRIGIERT: unavailable database | "
                   "I/O error during \"open\" operation"},
        ReportCase{"LoneLineBreaks",
                   {"/x.fdb", OutcomeKind::NotSwitched, "one\ntwo\rthree"},
                   "Datei: /x.fdb\nErgebnis: NICHT KORRIGIERT\nGrund: one\ntwo\nthree",
                   "kestrum-patch: /x.fdb: NICHT KORRIGIERT: one | two | three"},
        // A switch the engine refused and the header shows made: its warning.
        ReportCase{"SwitchedWithWarning",
                   {"/data/base.fdb", OutcomeKind::Switched,
                    "attempted update on read-only database\r\ndie Datenbank ist trotzdem schreibgesch\xC3\xBCtzt"},
                   "Datei: /data/base.fdb\nErgebnis: korrigiert\nWarnung: attempted update on read-only database\n"
                   "die Datenbank ist trotzdem schreibgesch\xC3\xBCtzt",
                   "kestrum-patch: /data/base.fdb: korrigiert: attempted update on read-only database | "
                   "die Datenbank ist trotzdem schreibgesch\xC3\xBCtzt"},
        // A path may hold a line break too; the record stays one line.
        ReportCase{"LineBreakInPath",
                   {"/tmp/a\nb.fdb", OutcomeKind::Switched, ""},
                   "Datei: /tmp/a\nb.fdb\nErgebnis: korrigiert",
                   "kestrum-patch: /tmp/a | b.fdb: korrigiert"},
        // Bytes from outside (a CP1252 path, a server text) pass unchanged.
        ReportCase{"ForeignBytesKept",
                   {"D:\\M\xFCller\\b.fdb", OutcomeKind::NotSwitched, "Datei gesperrt: M\xFCller"},
                   "Datei: D:\\M\xFCller\\b.fdb\nErgebnis: NICHT KORRIGIERT\nGrund: Datei gesperrt: M\xFCller",
                   "kestrum-patch: D:\\M\xFCller\\b.fdb: NICHT KORRIGIERT: Datei gesperrt: M\xFCller"}),
    caseName<ReportCase>);

// What each outcome leaves behind: the label's suffix, the window's colour
// (which the close timer reads), and a terminal run's exit status.
struct ConsequenceCase {
  const char* name;
  OutcomeKind kind;
  std::string suffix;
  std::optional<core::TColor> color;
  int exitStatus;
};

class Consequences : public ::testing::TestWithParam<ConsequenceCase> {};

TEST_P(Consequences, SuffixColourAndExitStatus) {
  const ConsequenceCase& c = GetParam();
  EXPECT_EQ(core::labelSuffix(c.kind), c.suffix);
  EXPECT_EQ(core::windowColor(c.kind), c.color);
  EXPECT_EQ(core::terminalExitStatus(c.kind), c.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Consequences,
    ::testing::Values(ConsequenceCase{"Switched", OutcomeKind::Switched, " korrigiert", core::clGreen, 0},
                      ConsequenceCase{"NotSwitched", OutcomeKind::NotSwitched, " NICHT KORRIGIERT", core::clRed, 1},
                      ConsequenceCase{"NoSuchFile", OutcomeKind::NoSuchFile, "", std::nullopt, 2}),
    caseName<ConsequenceCase>);

TEST(LogEntry, PrefixesTheLineWithTheLocalTime) {
  EXPECT_EQ(form::logEntry({2024, 3, 9, 8, 7, 6, 60}, "kestrum-patch: /x.fdb: korrigiert"),
            "2024-03-09T08:07:06+01:00 kestrum-patch: /x.fdb: korrigiert\n");
}

struct CaughtCase {
  const char* name;
  std::function<void()> raise;
  std::string message;
};

class Caught : public ::testing::TestWithParam<CaughtCase> {};

TEST_P(Caught, MessageOfTheHandledException) {
  std::string message;
  try {
    GetParam().raise();
  } catch (...) {
    message = form::caughtMessage();
  }
  EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Caught,
    ::testing::Values(
        // The server's text keeps its bytes, even where they are no UTF-8.
        CaughtCase{"ServerTextKeepsItsBytes",
                   [] { throw service::EIBError(-902, 335544344, "I/O error for file \"M\xFCller.fdb\""); },
                   "I/O error for file \"M\xFCller.fdb\""},
        CaughtCase{"DatabaseLayerError",
                   [] { throw service::EIBClientError("Client-Bibliothek nicht ladbar: gds32.dll"); },
                   "Client-Bibliothek nicht ladbar: gds32.dll"},
        CaughtCase{"StandardException", [] { throw std::runtime_error("Zugriffsverletzung"); }, "Zugriffsverletzung"},
        CaughtCase{"NoStandardType", [] { throw 42; }, "Unbekannter Fehler"}),
    caseName<CaughtCase>);

}  // namespace
