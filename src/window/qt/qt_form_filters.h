// Event filters of the Qt main window: what the window must do that Qt does
// not do by itself.
#pragma once
#include <QObject>
#include <QSize>
#include <QWidget>
#include <functional>

namespace window::qt {

// Enter or Return on the push button with the focus goes to the form, which
// decides what it does; Qt's push button would otherwise ignore it.
class EnterOnButton final : public QObject {
 public:
  EnterOnButton(QObject* parent, std::function<void()> onEnter);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onEnter_;
};

// The layout's size is the outer size, frame included. The window manager
// tells its frame only once the window is mapped; then the window is shrunk by
// it, once, so that frame and window together keep the layout's size.
class OuterSizeKeeper final : public QObject {
 public:
  OuterSizeKeeper(QWidget* window, QSize outer);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QSize outer_;
  bool done_ = false;
};

}  // namespace window::qt
