// window/win32: the main form as a plain Win32 window, for the Windows build.
//
// Implements window::MainWindow with one window class, one window procedure,
// two labels (win32_label), one push button and the close timer's clock
// (win32_timer) on the form's own window. It builds the window from a stored
// layout fitted to the screen's resolution, paints the form's colour behind
// everything, scrolls the client area when a control reaches beyond it
// (win32_autoscroll), and delivers button clicks, timer ticks and keys (Enter
// on the button, Ctrl+C and Ctrl+Insert) to the handlers it is given. It
// shows the outcome report as a tooltip (win32_tooltip) and puts text on the
// clipboard (win32_clipboard). Texts arrive in UTF-8 and go to the system in
// UTF-16, so that every name shows as it was given.
//
// The program's manifest (packaging/windows) turns on visual styles, which
// the standard controls draw by themselves, and per-monitor resolution
// awareness (v2), so the system never stretches the window as a bitmap: the
// layout is fitted (win32_dpi) to the pixels per inch of the monitor the window is
// on, and fitted again when WM_DPICHANGED says that changed (moved to another
// monitor, or the scale was changed). It decides nothing for the program: no
// colour, no text, no moment to close is chosen here. What the backend
// implements, and what not, is listed once, in win32_toolkit.h.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/layout.h"
#include "window/win32/win32_autoscroll.h"
#include "window/win32/win32_label.h"
#include "window/win32/win32_timer.h"
#include "window/win32/win32_tooltip.h"
#include "window/window.h"

namespace window::win32 {

class Win32Form final : public window::MainWindow {
 public:
  // Builds the hidden window from the stored layout, adapted to the screen's
  // pixels per inch, at the stored position. Throws std::runtime_error with
  // the system's message when the window or a control cannot be created.
  // showCommand is the start-up request that show() honours.
  Win32Form(HINSTANCE instance, const core::FormLayout& stored, int showCommand);
  ~Win32Form() override;
  Win32Form(const Win32Form&) = delete;
  Win32Form& operator=(const Win32Form&) = delete;

  window::Label& label1() override { return *label1_; }
  window::Label& label2() override { return *label2_; }
  window::TimerDriver& timer1() override { return *timer_; }
  HWND handle() const { return window_; }

  // Shows the window with the start-up show command and paints it before it
  // returns: WM_TIMER comes after WM_PAINT, so no tick precedes the drawing.
  void show() override;

  // Keys the window handles before the message is translated: Enter on the
  // focused button, and the copy keys anywhere in the window, go to the key
  // handler. True when the message was consumed.
  bool preTranslateMessage(const MSG& message);

  int screenWidth() const override;
  int screenHeight() const override;
  int width() const override;
  int height() const override;
  void setLeft(int left) override;
  void setTop(int top) override;
  void setCaption(const std::string& caption) override;
  core::TColor color() const override { return color_; }
  void setColor(core::TColor color) override;
  void postClose() override;
  void close() override;
  void showErrorBox(const std::string& message) override;
  void setButtonClickHandler(std::function<void()> onClick) override {
    onClick_ = std::move(onClick);
  }
  void setKeyHandler(std::function<void(window::Key)> onKey) override { onKey_ = std::move(onKey); }
  void showReport(const std::string& report) override;
  void copyToClipboard(const std::string& text) override;

  // The push button's control id, for its notifications.
  static constexpr int kButtonId = 103;

  // For the controls: fonts live as long as the form.
  HFONT createControlFont(const core::FontSpec& spec);
  void controlResized();
  POINT scrollOffset() const { return autoScroll_.offset(); }

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_DPICHANGED: the layout for the new resolution, the window at the
  // place the system suggests.
  void fitToResolution(int pixelsPerInch, const RECT& suggested);
  HBRUSH backgroundBrush();
  void fitScrollBars();
  void release();

  HINSTANCE instance_;
  core::FormLayout stored_;
  core::FormLayout layout_;
  core::TColor color_;
  int showCommand_;
  std::vector<HFONT> fonts_;
  HBRUSH brush_ = nullptr;
  COLORREF brushColor_ = 0;
  HWND window_ = nullptr;
  HWND button_ = nullptr;
  std::unique_ptr<Win32Label> label1_;
  std::unique_ptr<Win32Label> label2_;
  std::unique_ptr<Win32Timer> timer_;  // made with the window it runs on
  Win32Tooltip tooltip_;
  Win32AutoScroll autoScroll_;
  std::function<void()> onClick_;
  std::function<void(window::Key)> onKey_;
  bool destroying_ = false;
  core::Rect buttonBounds_{};
};

}  // namespace window::win32
