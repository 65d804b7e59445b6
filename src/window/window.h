// What the form's handlers need of a window toolkit. A backend implements
// these for its toolkit (window/qt, window/win32), or for no window at all
// (window/terminal: the report on standard output), and holds no decision of
// the program: it draws, measures and delivers events.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/colors.h"
#include "core/layout.h"

namespace window {

class Label {
 public:
  virtual ~Label() = default;
  virtual std::string caption() const = 0;
  // Sizes the label to the text on one line; '&' marks the next character.
  virtual void setCaption(const std::string& text) = 0;
};

// Keys that the window hands to the form, which decides what they do.
enum class Key {
  EnterOnButton,  // Enter while the push button has the focus
  Copy,           // the platform's copy keys in the window: Ctrl+C, Ctrl+Insert
};

// The toolkit's clock behind TTimer: start counting afresh, or stop.
//
// The promise every backend keeps, each in its own way: a tick comes no
// earlier than the interval after start(), and, once the main window has been
// shown, never before that window has been drawn on the screen. A tick that
// falls due earlier waits, and comes as soon as the window has been drawn.
// (A success closes the window at the first tick; it must have been seen.)
class TimerDriver {
 public:
  virtual ~TimerDriver() = default;
  virtual void start(int intervalMs) = 0;  // throws when the system has no timer left
  virtual void stop() = 0;
  virtual void setTickHandler(std::function<void()> onTick) = 0;
};

class Form {
 public:
  virtual ~Form() = default;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual int width() const = 0;   // outer size, frame included
  virtual int height() const = 0;
  virtual void setLeft(int left) = 0;
  virtual void setTop(int top) = 0;
  virtual void setCaption(const std::string& caption) = 0;
  virtual core::TColor color() const = 0;
  virtual void setColor(core::TColor color) = 0;  // labels follow the window's colour
  virtual void postClose() = 0;                   // a WM_CLOSE through the message loop
  virtual void close() = 0;                       // close now; closing the main form ends the loop
  virtual void showErrorBox(const std::string& message) = 0;
  virtual void setButtonClickHandler(std::function<void()> onClick) = 0;
  virtual void setKeyHandler(std::function<void(Key)> onKey) = 0;

  // The outcome report for whoever asks: a tooltip over the client area and
  // both labels, and what assistive technology reads. Until it is given the
  // window has no tooltip. Texts here are UTF-8 (host/text.h).
  virtual void showReport(const std::string& report) = 0;
  // Puts plain text on the system's clipboard; line breaks are '\n'.
  virtual void copyToClipboard(const std::string& text) = 0;
};

// The main window as the start-up builds it: the form with its components.
class MainWindow : public Form {
 public:
  virtual Label& label1() = 0;
  virtual Label& label2() = 0;
  virtual TimerDriver& timer1() = 0;
  // Shows the window as the platform asked to start it, with the stored
  // layout fitted to the screen (fonts, control positions, the icon) and the
  // push button holding the focus. A backend may fit the layout when the
  // window is built or here; before show() only the outer size, the
  // captions, the colour and the handlers are guaranteed.
  virtual void show() = 0;
};

// What the start-up needs of a toolkit.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // Throws, with the system's message in UTF-8, when the window cannot be built.
  virtual std::unique_ptr<MainWindow> buildMainWindow(const core::FormLayout& stored) = 0;
  // Shows the user, where the toolkit can, that the main form cannot be built
  // (UTF-8); the program has said so on standard error already.
  virtual void reportBuildFailure(const std::string& message) = 0;
  // Runs the message loop until the main window closes.
  virtual void runMessageLoop(MainWindow& mainWindow) = 0;
};

}  // namespace window
