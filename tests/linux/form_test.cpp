// The form's handlers on the real Qt backend and a real X server, with the
// real Firebird engine in-process: what the labels say, how long the close
// timer runs, which colour reaches the screen, and whether the window closes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/command_line.h"
#include "core/layout.h"
#include "form/start_up.h"
#include "form/tform1.h"
#include "window/qt/qt_application.h"
#include "window/qt/qt_form.h"
#include "window/qt/qt_toolkit.h"
#include "support/case_name.h"

namespace fs = std::filesystem;

namespace {

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QLatin1String("Kestrum.dat Patch") && w->isVisible()) return w;
  return nullptr;
}

void processEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Where the outcome report shows: the window's accessible description, and the
// tooltips of the client area and both labels, which must all agree.
QWidget* windowOf(form::TForm1& form) { return dynamic_cast<QWidget&>(form.Label1).window(); }

QString shownReport(form::TForm1& form) {
  QWidget* w = windowOf(form);
  const auto* area = w->findChild<QScrollArea*>();
  const QString description = w->accessibleDescription();
  for (const QWidget* widget : {area != nullptr ? area->widget() : nullptr, dynamic_cast<QWidget*>(&form.Label1),
                                dynamic_cast<QWidget*>(&form.Label2)}) {
    if (widget == nullptr) return QStringLiteral("<missing widget>");
    if (widget->toolTip() != description) return QStringLiteral("<tooltip differs: ") + widget->toolTip() + ">";
  }
  return description;
}

// The colour of a client-area pixel away from the controls, read back from the X server.
QColor screenColor() {
  QWidget* w = mainWindow();
  if (w == nullptr) return {};
  const QPoint at = w->mapToGlobal(QPoint(8, w->height() - 10));
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
  return shot.pixelColor(0, 0);
}

// The screen's colour once it shows `expected`, or what it shows at the deadline.
QColor screenColorOnce(const QColor& expected, int deadlineMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  QColor seen = screenColor();
  while (seen != expected && clock.elapsed() < deadlineMs) {
    processEventsFor(20);
    seen = screenColor();
  }
  return seen;
}

struct ProgramRun {
  int exitCode = -1;
  bool inspected = false;     // the window was seen, and `whileOpen` ran
  bool closedByTest = false;  // still open `closeAfterMs` after that
};

// Runs the program's own start-up (form::RunProgram on the Qt toolkit) on an
// argument vector. Once its window is visible, `whileOpen` runs inside the
// message loop with the form; a window still open `closeAfterMs` later is
// closed by the test, so that the program's loop ends.
ProgramRun runProgram(std::vector<std::string> arguments, const std::function<void(form::TForm1&)>& whileOpen,
                      int closeAfterMs) {
  ProgramRun run;
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&run] {
    if (QWidget* w = mainWindow()) {
      run.closedByTest = true;
      w->close();
    }
  });
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (run.inspected || form::Form1 == nullptr || mainWindow() == nullptr) return;
    run.inspected = true;
    watch.stop();
    whileOpen(*form::Form1);
    closer.start(closeAfterMs);
  });
  watch.start(10);
  qApp->setQuitOnLastWindowClosed(true);
  window::qt::QtToolkit toolkit;
  // The tokens as the program's entry makes them of its argument vector.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  run.exitCode = form::RunProgram(toolkit, core::Presentation::Window,
                                  core::argumentTokens(static_cast<int>(argv.size()), argv.data()));
  qApp->setQuitOnLastWindowClosed(false);
  return run;
}

struct LabelCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* label1;
  const char* label2;
  int timerMs;
};

using testdata::PrintTo;

class Labels : public testing::TestWithParam<LabelCase> {};

// None of these paths exist, so the labels show the path's parts alone.
TEST_P(Labels, ShowTheTargetsPartsAndTimeTheCloseTimer) {
  const LabelCase& c = GetParam();
  const ProgramRun run = runProgram(
      c.arguments,
      [&c](form::TForm1& form) {
        EXPECT_EQ(form.Label1.caption(), c.label1);
        EXPECT_EQ(form.Label2.caption(), c.label2);
        EXPECT_EQ(form.Timer1.Interval(), c.timerMs);
        EXPECT_EQ(form.Window.color(), core::clBtnFace);
      },
      0);
  EXPECT_TRUE(run.inspected);
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Linux, Labels,
    testing::Values(
        LabelCase{"no_argument", {"kestrum-patch"}, "Kestrum.DAT", "", 5000},
        LabelCase{"absolute", {"kestrum-patch", "/nowhere/data/base.fdb"}, "base.fdb", "/nowhere/data", 100},
        LabelCase{"in_root", {"kestrum-patch", "/base.fdb"}, "base.fdb", "/", 100},
        LabelCase{"after_double_slash", {"kestrum-patch", "/nowhere//base.fdb"}, "base.fdb", "/nowhere//", 100},
        LabelCase{"relative", {"kestrum-patch", "sub/base.fdb"}, "base.fdb", "sub", 100},
        LabelCase{"bare_name", {"kestrum-patch", "base.fdb"}, "base.fdb", "", 100},
        LabelCase{"trailing_slash", {"kestrum-patch", "/nowhere/data/"}, "", "/nowhere/data", 100},
        LabelCase{"backslash_is_a_character", {"kestrum-patch", "D:\\x\\base.fdb"}, "D:\\x\\base.fdb", "", 100},
        LabelCase{"ampersand_kept", {"kestrum-patch", "/nowhere/R&D/base.fdb"}, "base.fdb", "/nowhere/R&D", 100},
        LabelCase{"empty_argument_dropped", {"kestrum-patch", "", "/nowhere/y.fdb"}, "y.fdb", "/nowhere", 100},
        LabelCase{"two_arguments", {"kestrum-patch", "/nowhere/a.fdb", "/nowhere/b.fdb"}, "Kestrum.DAT", "", 5000},
        LabelCase{"spaces_are_one_argument", {"kestrum-patch", "/nowhere/my data/b.fdb"}, "b.fdb", "/nowhere/my data",
                  100}),
    [](const testing::TestParamInfo<LabelCase>& row) { return std::string(row.param.name); });

class PatchRun : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kp-form-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path makeDatabase(const std::string& name) {
    const fs::path db = dir_ / name;
    const std::string command = std::string(KP_MAKE_DB) + " '" + db.string() + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return db;
  }
  fs::path dir_;
};

TEST_F(PatchRun, SuccessTurnsGreenAndClosesAtTheFirstTick) {
  const fs::path db = makeDatabase("base.fdb");
  const ProgramRun run = runProgram(
      {"kestrum-patch", db.string()},
      [&](form::TForm1& form) {
        EXPECT_EQ(shownReport(form), QString::fromStdString("Datei: " + db.string() + "\nErgebnis: korrigiert"));
        EXPECT_EQ(form.Label1.caption(), "base.fdb korrigiert");
        EXPECT_EQ(form.Label2.caption(), dir_.string());
        EXPECT_EQ(form.Window.color(), core::clGreen);
      },
      2000);
  EXPECT_TRUE(run.inspected);
  EXPECT_FALSE(run.closedByTest) << "the green window should have closed itself";
  EXPECT_EQ(run.exitCode, 0);
}

// Without an argument the close timer runs 5 s, long enough to read the screen.
TEST_F(PatchRun, SuccessOnTheDefaultNameShowsGreenOnTheScreen) {
  makeDatabase("Kestrum.DAT");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  const ProgramRun run = runProgram(
      {"kestrum-patch"},
      [](form::TForm1& form) {
        EXPECT_EQ(form.Label1.caption(), "Kestrum.DAT korrigiert");
        EXPECT_EQ(form.Label2.caption(), "");
        EXPECT_EQ(screenColorOnce(QColor(0, 128, 0)), QColor(0, 128, 0));
      },
      0);
  fs::current_path(before);
  EXPECT_TRUE(run.inspected);
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(PatchRun, FailureTurnsRedAndStaysOpen) {
  const fs::path junk = dir_ / "junk.fdb";
  std::ofstream(junk) << std::string(4096, 'x');
  const ProgramRun run = runProgram(
      {"kestrum-patch", junk.string()},
      [&](form::TForm1& form) {
        const QString report = shownReport(form);
        const QString head =
            QString::fromStdString("Datei: " + junk.string() + "\nErgebnis: NICHT KORRIGIERT\nGrund: ");
        EXPECT_TRUE(report.startsWith(head)) << report.toStdString();
        EXPECT_TRUE(report.contains(QString::fromStdString(junk.string()), Qt::CaseSensitive) &&
                    report.size() > head.size())
            << "the engine's reason is missing: " << report.toStdString();
        EXPECT_EQ(form.Label1.caption(), "junk.fdb NICHT KORRIGIERT");
        EXPECT_EQ(form.Window.color(), core::clRed);
        EXPECT_EQ(screenColorOnce(QColor(255, 0, 0)), QColor(255, 0, 0));
        processEventsFor(600);
        EXPECT_FALSE(form.Timer1.Enabled()) << "the first tick stops the timer whatever the colour";
      },
      0);
  EXPECT_TRUE(run.closedByTest) << "a red window stays open";
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(PatchRun, MissingTargetChangesNothingAndStaysOpen) {
  const fs::path absent = dir_ / "absent.fdb";
  const ProgramRun run = runProgram(
      {"kestrum-patch", absent.string()},
      [&](form::TForm1& form) {
        EXPECT_EQ(shownReport(form),
                  QString::fromStdString("Datei: " + absent.string() + "\nErgebnis: Datei nicht gefunden"));
        EXPECT_EQ(form.Label1.caption(), "absent.fdb");
        EXPECT_EQ(form.Window.color(), core::clBtnFace);
        const QColor buttonFace = QApplication::palette().color(QPalette::Button);
        EXPECT_EQ(screenColorOnce(buttonFace), buttonFace);
      },
      600);
  EXPECT_TRUE(run.closedByTest) << "a window without an outcome stays open";
  EXPECT_EQ(run.exitCode, 0);
}

// Before the patch run has an outcome there is nothing to show; then the
// report is what assistive technology reads as the window's description.
TEST_F(PatchRun, ReportArrivesWithTheOutcomeForEveryReader) {
  std::vector<std::string> arguments{"kestrum-patch", (dir_ / "absent.fdb").string()};
  window::qt::QtForm window(core::storedLayout());
  form::TForm1 form(window, core::storedLayout().timerIntervalMs,
                    arguments);
  window.show();
  processEventsFor(50);
  EXPECT_EQ(shownReport(form), QString()) << "a tooltip before the outcome";

  form.FormCreate(&form);
  const QString report = shownReport(form);
  EXPECT_TRUE(report.endsWith(QStringLiteral("Ergebnis: Datei nicht gefunden"))) << report.toStdString();
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(windowOf(form));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->text(QAccessible::Description), report);
  windowOf(form)->close();
}

TEST_F(PatchRun, ALabelWiderThanTheWindowScrollsTheClientArea) {
  const std::string deep = "/nowhere/" + std::string(150, 'd') + "/base.fdb";
  const ProgramRun run = runProgram(
      {"kestrum-patch", deep},
      [](form::TForm1&) {
        QWidget* w = mainWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->frameGeometry().size(), QSize(556, 137)) << "the window never grows with its labels";
        const auto* area = w->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
      },
      0);
  EXPECT_TRUE(run.inspected);
}

// The close timer's clock holds its ticks until the window has been drawn: a
// tick due while held comes once, at the release, and never before the
// interval has passed since the start.
TEST(QtTimerHold, ATickDueWhileHeldComesOnceAtTheRelease) {
  window::qt::QtTimerDriver timer;
  int ticks = 0;
  timer.setTickHandler([&ticks] { ++ticks; });
  timer.holdTicks();
  timer.start(50);
  processEventsFor(300);
  EXPECT_EQ(ticks, 0) << "a tick came while held";
  timer.releaseTicks();
  EXPECT_EQ(ticks, 1);
  timer.stop();
}

TEST(QtTimerHold, AReleaseBeforeTheIntervalKeepsTheTickAtTheInterval) {
  window::qt::QtTimerDriver timer;
  QElapsedTimer sinceStart;
  qint64 tickedAt = -1;
  timer.setTickHandler([&] {
    if (tickedAt < 0) tickedAt = sinceStart.elapsed();
  });
  timer.holdTicks();
  sinceStart.start();
  timer.start(200);
  timer.releaseTicks();
  processEventsFor(600);
  timer.stop();
  EXPECT_GE(tickedAt, 200);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
  const auto application = window::qt::startApplication(argv[0], "", nullptr);
  application->setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
