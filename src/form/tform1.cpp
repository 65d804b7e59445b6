/*
 * Implements the main form's handlers against the window. FormCreate places the window, picks the
 * target, runs the patch, and then shows, reports and records the outcome. Timer1's tick closes
 * the window when it is green, the button closes it, and the keys press the button or copy the
 * report. The constructor binds each callback inside runWithErrorBox. Form1 points to the instance
 * for its whole life.
 */
#include "form/tform1.h"

#include <utility>

#include "core/close_timer.h"
#include "core/layout.h"
#include "core/target_path.h"
#include "form/handler_guard.h"
#include "form/patch_run.h"
#include "form/record_line.h"
#include "host/host.h"

namespace form {

TForm1* Form1 = nullptr;

TForm1::TForm1(window::MainWindow& window, int storedTimerIntervalMs, std::vector<std::string> commandLine)
    : Window((Form1 = this, window)), Label1(window.label1()), Timer1(window.timer1()), Label2(window.label2()),
      commandLine_(std::move(commandLine)) {
  Timer1.SetInterval(storedTimerIntervalMs);
  // The interval is in place before binding the handler starts the timer.
  Timer1.SetOnTimer([this] { runWithErrorBox(Window, [this] { FormActivate(&Timer1); }); });
  Window.setButtonClickHandler([this] { runWithErrorBox(Window, [this] { Button1Click(nullptr); }); });
  Window.setKeyHandler([this](window::Key key) { runWithErrorBox(Window, [this, key] { KeyPress(key); }); });
}

TForm1::~TForm1() {
  // Stopping the timer first keeps a tick from reaching a form that is going.
  Timer1.SetEnabled(false);
  // Form1 is cleared only while it still points to this instance.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
  window::Form& self = Form1->Window;
  const core::Point at = core::placeWindow(self.screenWidth(), self.screenHeight(), self.width(), self.height());
  self.setLeft(at.x);
  self.setTop(at.y);
  self.setCaption(std::string(core::kWindowCaption));

  const core::TargetChoice target = core::chooseTarget(commandLine_);
  // A target taken from the command line replaces the stored interval with the argument's close
  // interval.
  if (target.fromCommandLine) Timer1.SetInterval(core::kCloseTimerArgumentMs);
  const core::PathParts parts = core::splitTargetPath(target.path, host::pathRules());
  Label1.setCaption(parts.fileName);
  Label2.setCaption(parts.directory);

  // Report is set before anything shows it, so the copy key works from here on.
  Report = PatchRun(target.path);
  showOutcome(*Report, parts.fileName);
  self.showReport(reportText(*Report));
  writeRecord(*Report);
}

// In the order the user should meet them: after a success the window turns
// green only once the label says so; after a failure it turns red first. A
// missing file changes neither.
void TForm1::showOutcome(const Outcome& outcome, const std::string& fileName) {
  if (outcome.kind == OutcomeKind::NoSuchFile) return;
  const auto color = core::windowColor(outcome.kind);
  if (outcome.kind != OutcomeKind::Switched && color) Form1->Window.setColor(*color);
  Label1.setCaption(fileName + core::labelSuffix(outcome.kind));
  if (outcome.kind == OutcomeKind::Switched && color) Form1->Window.setColor(*color);
}

void TForm1::FormActivate(TObject* /*Sender*/) {
  // Disabling the timer makes the tick fire once.
  Timer1.SetEnabled(false);
  // Only a green window, that is a switch, closes itself; a red or unchanged one stays open until
  // the user closes it.
  if (Form1->Window.color() == core::clGreen) Form1->Window.postClose();
}

void TForm1::Button1Click(TObject* /*Sender*/) { Form1->Window.close(); }

void TForm1::KeyPress(window::Key key) {
  switch (key) {
    case window::Key::EnterOnButton:
      Button1Click(nullptr);
      break;
    case window::Key::Copy:
      // Before the patch run there is no report, and the copy key does nothing.
      if (Report) Form1->Window.copyToClipboard(reportText(*Report));
      break;
  }
}

}  // namespace form
