// The Qt backend while a reader listens from before the window is built: in
// process on a real X server, with Qt's bridge up to a real AT-SPI bus (run
// through with_atspi.sh). The program's own bridge comes up only once its
// window is built, so no client outside can see this: the interfaces made
// while a reader listens, and the name change that a new caption announces.
// The window as read from outside: tests/linux/accessibility.sh.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <iostream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/layout.h"
#include "window/qt/qt_application.h"
#include "window/qt/qt_form.h"
#include "support/case_name.h"

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Every name change announced, with the name read at that moment.
std::vector<std::pair<QObject*, QString>> announced;

void keepNameChanges(QAccessibleEvent* event) {
  if (event->type() == QAccessible::NameChanged && event->accessibleInterface() != nullptr)
    announced.emplace_back(event->object(), event->accessibleInterface()->text(QAccessible::Name));
}

// Qt's bridge is up before a case builds its window (main waits for it).
using ReaderListens = testing::Test;

TEST_F(ReaderListens, FindsTheFrameWithItsControlsAndNoLayersBetween) {
  window::qt::QtForm window(core::storedLayout());
  window.setCaption("Kestrum.dat Patch");
  window.show();
  QWidget* frameWidget = dynamic_cast<QWidget&>(window.label1()).window();
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(frameWidget);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Kestrum.dat Patch"));
  const std::vector<QAccessible::Role> roles{QAccessible::StaticText, QAccessible::StaticText, QAccessible::Button};
  ASSERT_EQ(frame->childCount(), static_cast<int>(roles.size()));
  for (int i = 0; i < frame->childCount(); ++i) {
    QAccessibleInterface* control = frame->child(i);
    ASSERT_NE(control, nullptr) << i;
    EXPECT_EQ(control->role(), roles[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(control->parent(), frame) << i;
    EXPECT_EQ(frame->indexOfChild(control), i);
  }
  EXPECT_EQ(frame->child(2)->text(QAccessible::Name), QStringLiteral("OK"));
  frameWidget->close();
}

struct CaptionCase {
  std::string name;
  std::string caption;
  QString readAs;
};

using testdata::PrintTo;

// What Qt tells its bridge is kept here instead, for as long as a case runs.
class LabelCaption : public testing::TestWithParam<CaptionCase> {
 protected:
  void SetUp() override {
    announced.clear();
    previous_ = QAccessible::installUpdateHandler(&keepNameChanges);
  }
  void TearDown() override { QAccessible::installUpdateHandler(previous_); }

 private:
  QAccessible::UpdateHandler previous_ = nullptr;
};

// A reader hears the new caption as the label shows it: announced, and as
// wide as the label draws it.
TEST_P(LabelCaption, IsAnnouncedAsShown) {
  window::qt::QtForm window(core::storedLayout());
  window.show();
  auto& label = dynamic_cast<QWidget&>(window.label1());
  announced.clear();
  window.label1().setCaption(GetParam().caption);
  const std::vector<std::pair<QObject*, QString>> expected{{&label, GetParam().readAs}};
  EXPECT_EQ(announced, expected);
  EXPECT_EQ(label.width(), QFontMetrics(label.font()).size(Qt::TextSingleLine, GetParam().readAs).width());
  label.window()->close();
}

INSTANTIATE_TEST_SUITE_P(
    Linux, LabelCaption,
    testing::Values(CaptionCase{"suffix", "garbage.fdb NICHT KORRIGIERT",
                                QStringLiteral("garbage.fdb NICHT KORRIGIERT")},
                    CaptionCase{"marker", "a&b.fdb", QStringLiteral("ab.fdb")},
                    CaptionCase{"doubled_marker", "a&&b.fdb korrigiert", QStringLiteral("a&b.fdb korrigiert")},
                    CaptionCase{"umlaut", "Gr\xc3\xb6\xc3\x9f" "e&n.fdb", QStringLiteral("Gr\u00f6\u00dfen.fdb")}),
    [](const testing::TestParamInfo<CaptionCase>& row) { return row.param.name; });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
  const auto application = window::qt::startApplication(argv[0], "", nullptr);
  application->setQuitOnLastWindowClosed(false);
  // Qt asks the session bus for the AT-SPI bus once its event loop runs.
  QElapsedTimer waited;
  waited.start();
  while (!QAccessible::isActive() && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!QAccessible::isActive()) {
    std::cerr << "Qt's accessibility bridge did not come up; run through with_atspi.sh\n";
    return 1;
  }
  return RUN_ALL_TESTS();
}
