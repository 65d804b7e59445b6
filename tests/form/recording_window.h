// A window for the form's handlers that draws nothing and writes down what it
// is told, in order: what the handlers do, read without any toolkit or
// display. Its clock ticks only when the test says so.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/layout.h"
#include "window/window.h"

namespace formtest {

// Keeps every event as a string in the order it was added, duplicates included, so a test can
// compare the whole sequence at once.
class Recording {
 public:
  void add(std::string event) { events_.push_back(std::move(event)); }
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::vector<std::string> events_;
};

// Holds its own caption, and records every setCaption as its name followed by the quoted text,
// even when the text has not changed.
class RecordingLabel final : public window::Label {
 public:
  RecordingLabel(Recording& recording, std::string name, std::string caption)
      : recording_(recording), name_(std::move(name)), caption_(std::move(caption)) {}
  std::string caption() const override { return caption_; }
  void setCaption(const std::string& text) override {
    caption_ = text;
    recording_.add(name_ + " \"" + text + "\"");
  }

 private:
  Recording& recording_;
  std::string name_;
  std::string caption_;
};

// Records start with its interval, and records stop only when the timer was running, so stopping
// an idle timer leaves no entry.
class RecordingTimer final : public window::TimerDriver {
 public:
  explicit RecordingTimer(Recording& recording) : recording_(recording) {}
  void start(int intervalMs) override {
    running_ = true;
    recording_.add("timer start " + std::to_string(intervalMs));
  }
  void stop() override {
    if (running_) recording_.add("timer stop");
    running_ = false;
  }
  void setTickHandler(std::function<void()> onTick) override { onTick_ = std::move(onTick); }
  // What the toolkit does when the interval has passed.
  void tick() {
    if (running_ && onTick_) onTick_();
  }
  bool running() const { return running_; }

 private:
  Recording& recording_;
  bool running_ = false;
  std::function<void()> onTick_;
};

class RecordingWindow final : public window::MainWindow {
 public:
  // The colour and both captions start from the stored layout; only later changes through the
  // setters are recorded.
  explicit RecordingWindow(const core::FormLayout& stored)
      : color_(stored.color),
        label1_(recording_, "Label1", std::string(stored.label1.caption)),
        label2_(recording_, "Label2", std::string(stored.label2.caption)),
        timer_(recording_) {}

  window::Label& label1() override { return label1_; }
  window::Label& label2() override { return label2_; }
  window::TimerDriver& timer1() override { return timer_; }
  void show() override { recording_.add("show"); }
  // Screen and window sizes are fixed, so any position the handlers derive from them, and record
  // through setLeft and setTop, is the same on every run.
  int screenWidth() const override { return 1920; }
  int screenHeight() const override { return 1080; }
  int width() const override { return 556; }
  int height() const override { return 137; }
  void setLeft(int left) override { recording_.add("left " + std::to_string(left)); }
  void setTop(int top) override { recording_.add("top " + std::to_string(top)); }
  void setCaption(const std::string& caption) override { recording_.add("caption \"" + caption + "\""); }
  core::TColor color() const override { return color_; }
  void setColor(core::TColor color) override {
    color_ = color;
    // Only clGreen and clRed are named; any other colour is recorded as "color other", though it
    // is still stored and returned by color().
    recording_.add(color == core::clGreen ? "color green" : color == core::clRed ? "color red" : "color other");
  }
  void postClose() override { recording_.add("post WM_CLOSE"); }
  void close() override { recording_.add("close"); }
  void showErrorBox(const std::string& message) override { recording_.add("error box \"" + message + "\""); }
  void setButtonClickHandler(std::function<void()> onClick) override { onClick_ = std::move(onClick); }
  void setKeyHandler(std::function<void(window::Key)> onKey) override { onKey_ = std::move(onKey); }
  // Only the fact that a report was shown is recorded, not its text; copyToClipboard does the
  // same.
  void showReport(const std::string& /*report*/) override { recording_.add("report"); }
  void copyToClipboard(const std::string& /*text*/) override { recording_.add("clipboard"); }

  Recording& recording() { return recording_; }
  RecordingTimer& timer() { return timer_; }
  // Does nothing when no click handler has been set.
  void clickButton() {
    if (onClick_) onClick_();
  }

 private:
  // Must stay declared before the labels and the timer, because they are built holding a reference
  // to it.
  Recording recording_;
  core::TColor color_;
  RecordingLabel label1_;
  RecordingLabel label2_;
  RecordingTimer timer_;
  std::function<void()> onClick_;
  std::function<void(window::Key)> onKey_;
};

}  // namespace formtest
