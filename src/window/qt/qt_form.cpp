#include "window/qt/qt_form.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/scroll_extent.h"
#include "window/qt/qt_accessibility.h"
#include "window/qt/qt_icon.h"
#include "window/qt/qt_startup_trace.h"

namespace window::qt {

namespace {

QString local8Bit(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QFont toQFont(const core::FontSpec& spec) {
  QFont font(QString::fromLatin1(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
  font.setPixelSize(-spec.height);  // a negative height is the em size in pixels
  font.setBold(spec.bold);
  return font;
}

QColor toQColor(core::TColor color) {
  if (color == core::clBtnFace) return QApplication::palette().color(QPalette::Button);
  return {core::redOf(color), core::greenOf(color), core::blueOf(color)};
}

int screenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

void place(QWidget& widget, const core::Rect& r) { widget.setGeometry(r.left, r.top, r.width, r.height); }

core::Rect boundsOf(const QWidget& widget) {
  const QRect g = widget.geometry();
  return {g.left(), g.top(), g.width(), g.height()};
}

// Enter on the push button with the focus goes to the form, which decides.
class EnterOnButton final : public QObject {
 public:
  EnterOnButton(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        onEnter_();
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void()> onEnter_;
};

// The stored size is the outer size, frame included. The window manager tells
// its frame only once the window is mapped; then the window is shrunk by it,
// once, so that frame and window together keep the stored size.
class OuterSizeKeeper final : public QObject {
 public:
  OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const auto type = event->type();
    if (!done_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
                   type == QEvent::WindowActivate)) {
      const QSize frame = window_->frameGeometry().size() - window_->size();
      if (!frame.isNull()) {
        done_ = true;
        window_->resize(outer_ - frame);
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  QSize outer_;
  bool done_ = false;
};

// Holds the close timer's ticks until the window has been painted and drawn
// on the screen, as ShowWindow and UpdateWindow do before a Windows message
// loop runs: a tick that fell due during a slow patch run would otherwise
// close the window before it was ever drawn. The first paint of the client
// area shows that the window is exposed; the release is posted from it, so
// that it runs once that paint is over. A window that is never exposed
// (minimised, on another desktop) gets its ticks after a while all the same.
class TicksAfterFirstPaint final : public QObject {
 public:
  static constexpr int kLongestHoldMs = 1000;

  TicksAfterFirstPaint(QWidget* painted, QtTimerDriver& timer)
      : QObject(painted), painted_(painted), timer_(timer) {
    timer_.hold();
    painted->installEventFilter(this);
    QTimer::singleShot(kLongestHoldMs, this, [this] { release(); });
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint && !posted_) {
      posted_ = true;
      QMetaObject::invokeMethod(this, [this] { release(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void release() {
    if (released_) return;
    released_ = true;
    // The first paint may reach the screen only with a later flush: repaint()
    // paints and flushes the whole window now, and sync() returns once the
    // window system has drawn it, as UpdateWindow returns once it is drawn.
    painted_->window()->repaint();
    QGuiApplication::sync();
    timer_.release();
    deleteLater();
  }

  QWidget* painted_;
  QtTimerDriver& timer_;
  bool posted_ = false;
  bool released_ = false;
};

}  // namespace

QtForm::QtForm(const core::FormLayout& stored) : stored_(stored), color_(stored.color) {
  // Only what the handlers read or change before the window is shown is made
  // here; fonts are matched and text measured once, when it is first shown
  // (adaptToScreen). The window's own rectangle is never adapted.
  const core::FormLayout& layout = stored;
  window_ = std::make_unique<QWidget>();
  window_->setWindowTitle(QString::fromLatin1(layout.caption.data(), static_cast<qsizetype>(layout.caption.size())));
  window_->move(layout.bounds.left, layout.bounds.top);
  window_->resize(layout.bounds.width, layout.bounds.height);
  window_->installEventFilter(
      new OuterSizeKeeper(window_.get(), QSize(layout.bounds.width, layout.bounds.height)));

  // The scroll area fills the window whatever its size; the controls keep
  // their places relative to the client area's top-left corner.
  auto* fill = new QVBoxLayout(window_.get());
  fill->setContentsMargins(0, 0, 0, 0);
  scrollArea_ = new QScrollArea;
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(true);
  fill->addWidget(scrollArea_);
  client_ = new QWidget;
  client_->setAutoFillBackground(true);
  scrollArea_->setWidget(client_);

  const auto relayout = [this] { updateScrollExtent(); };
  label1_ = new QtLabel(client_, relayout);
  label2_ = new QtLabel(client_, relayout);
  button1_ = new QPushButton(client_);
  exposeAsFrame(*window_, {label1_, label2_, button1_});
  label1_->setCaption(std::string(layout.label1.caption));
  label2_->setCaption(std::string(layout.label2.caption));
  button1_->setFocusPolicy(Qt::StrongFocus);
  button1_->installEventFilter(new EnterOnButton(button1_, [this] {
    if (onKey_) onKey_(window::Key::EnterOnButton);
  }));
  QObject::connect(button1_, &QPushButton::clicked, [this] {
    if (onClick_) onClick_();
  });
  // The platform's copy keys (Ctrl+C, Ctrl+Insert) anywhere in the window.
  auto* copy = new QShortcut(QKeySequence::Copy, window_.get());
  QObject::connect(copy, &QShortcut::activated, [this] {
    if (onKey_) onKey_(window::Key::Copy);
  });

  setColor(color_);
}

void QtForm::adaptToScreen() {
  if (adapted_) return;
  adapted_ = true;
  const core::FormLayout layout =
      core::adaptToResolution(stored_, screenDotsPerInch(),
                              [](const core::FontSpec& font) { return QFontMetrics(toQFont(font)).height(); });
  window_->setFont(toQFont(layout.font));
  window_->setWindowIcon(loadIconFile(QStringLiteral(":/MAINICON")));  // the program's main icon, if it has one
  for (auto [label, spec] : {std::pair{label1_, &layout.label1}, std::pair{label2_, &layout.label2}}) {
    label->setFont(toQFont(spec->font));
    label->move(spec->bounds.left, spec->bounds.top);
  }
  button1_->setFont(toQFont(layout.button1.font));
  place(*button1_, layout.button1.bounds);
  button1_->setText(local8Bit(std::string(layout.button1.caption)));
  updateScrollExtent();
}

QtForm::~QtForm() { timer1_.stop(); }

void QtForm::show() {
  traceMark("creation handler done");
  adaptToScreen();
  new TicksAfterFirstPaint(client_, timer1_);
  window_->show();
  window_->activateWindow();
  button1_->setFocus(Qt::ActiveWindowFocusReason);
}

int QtForm::screenWidth() const { return QGuiApplication::primaryScreen()->geometry().width(); }
int QtForm::screenHeight() const { return QGuiApplication::primaryScreen()->geometry().height(); }
int QtForm::width() const { return window_->frameGeometry().width(); }
int QtForm::height() const { return window_->frameGeometry().height(); }
void QtForm::setLeft(int left) { window_->move(left, window_->frameGeometry().top()); }
void QtForm::setTop(int top) { window_->move(window_->frameGeometry().left(), top); }
void QtForm::setCaption(const std::string& caption) { window_->setWindowTitle(local8Bit(caption)); }

void QtForm::setColor(core::TColor color) {
  color_ = color;
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, toQColor(color));
  client_->setPalette(palette);
}

void QtForm::postClose() { QMetaObject::invokeMethod(window_.get(), &QWidget::close, Qt::QueuedConnection); }

void QtForm::close() { window_->close(); }

void QtForm::showErrorBox(const std::string& message) {
  adaptToScreen();  // the box takes the window's font
  QMessageBox::critical(window_.get(), QCoreApplication::applicationName(), local8Bit(message));
}

void QtForm::setButtonClickHandler(std::function<void()> onClick) { onClick_ = std::move(onClick); }

void QtForm::setKeyHandler(std::function<void(window::Key)> onKey) { onKey_ = std::move(onKey); }

void QtForm::showReport(const std::string& report) {
  const QString text = local8Bit(report);
  for (QWidget* widget : {client_, static_cast<QWidget*>(label1_), static_cast<QWidget*>(label2_)})
    widget->setToolTip(text);
  window_->setAccessibleDescription(text);
  QAccessibleEvent changed(window_.get(), QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void QtForm::copyToClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(local8Bit(text), QClipboard::Clipboard);
}

void QtForm::updateScrollExtent() {
  // Called while the controls are being made, too: the extent waits for all three.
  if (client_ == nullptr || label1_ == nullptr || label2_ == nullptr || button1_ == nullptr) return;
  const core::Extent extent = core::scrollExtent({boundsOf(*label1_), boundsOf(*label2_), boundsOf(*button1_)});
  client_->setMinimumSize(extent.width, extent.height);
}

}  // namespace window::qt
