// window/terminal: the main form for a run without a window (Linux without a
// display; Windows where nobody can see one, and its console companion). It
// decides nothing for the program.
//
// Implemented:
//  - the report on standard output, and a line on standard error where
//    standard output would not take it;
//  - the error box as a line on standard error;
//  - the labels, the colour and the place, kept in memory for the handlers
//    that read them back.
// Not implemented, as nobody sees a window:
//  - the caption (taken and dropped);
//  - the close timer: it never ticks, and nothing waits for one;
//  - keys, a click and the copy to the clipboard: none ever comes, and a
//    copy asked for is dropped;
//  - a posted close, a close and the message loop: the run ends once the
//    creation handler is done.
#pragma once
#include <string>
#include <utility>

#include "core/layout.h"
#include "window/window.h"

namespace window::terminal {

class TerminalLabel final : public window::Label {
 public:
  explicit TerminalLabel(std::string caption) : caption_(std::move(caption)) {}
  std::string caption() const override { return caption_; }
  void setCaption(const std::string& text) override { caption_ = text; }

 private:
  std::string caption_;
};

// A run without a window has no first tick: the close timer is never asked
// to close anything.
class SilentTimer final : public window::TimerDriver {
 public:
  void start(int /*intervalMs*/) override {}
  void stop() override {}
  void setTickHandler(std::function<void()> /*onTick*/) override {}
};

class TerminalForm final : public window::MainWindow {
 public:
  explicit TerminalForm(const core::FormLayout& stored);

  window::Label& label1() override { return label1_; }
  window::Label& label2() override { return label2_; }
  window::TimerDriver& timer1() override { return timer1_; }
  void show() override {}

  // The window that would have been: its place and size are kept, not shown.
  int screenWidth() const override { return bounds_.width; }
  int screenHeight() const override { return bounds_.height; }
  int width() const override { return bounds_.width; }
  int height() const override { return bounds_.height; }
  void setLeft(int left) override { bounds_.left = left; }
  void setTop(int top) override { bounds_.top = top; }
  void setCaption(const std::string& /*caption*/) override {}
  core::TColor color() const override { return color_; }
  void setColor(core::TColor color) override { color_ = color; }
  void postClose() override {}
  void close() override {}
  void showErrorBox(const std::string& message) override;
  void setButtonClickHandler(std::function<void()> /*onClick*/) override {}
  void setKeyHandler(std::function<void(window::Key)> /*onKey*/) override {}
  // The report on standard output, with a final line break; where it cannot
  // be written, one line on standard error says why.
  void showReport(const std::string& report) override;
  void copyToClipboard(const std::string& /*text*/) override {}

 private:
  core::Rect bounds_;
  core::TColor color_;
  TerminalLabel label1_;
  TerminalLabel label2_;
  SilentTimer timer1_;
};

// The start-up's view of a terminal: builds the form, says on standard error
// why it could not, and has no message loop to run.
class TerminalToolkit final : public window::Toolkit {
 public:
  std::unique_ptr<window::MainWindow> buildMainWindow(const core::FormLayout& stored) override;
  void reportBuildFailure(const std::string& message) override;
  void runMessageLoop(window::MainWindow& /*mainWindow*/) override {}
};

}  // namespace window::terminal
