#include "window/qt/qt_form.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

#include "core/scroll_extent.h"
#include "window/qt/qt_accessibility.h"
#include "window/qt/qt_first_draw.h"
#include "window/qt/qt_form_filters.h"
#include "window/qt/qt_icon.h"

namespace window::qt {

namespace {

// Every text the window shows arrives in UTF-8 (host/text.h), whatever the
// locale says.
QString utf8Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

// Without a screen (all of them unplugged) the window is placed as if it
// filled one exactly, at 96 dots per inch. The logical dots per inch are those
// left after Qt's own scale factor; the screen's full resolution would scale
// the layout a second time.
int screenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

QSize screenSize(const QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : window.frameGeometry().size();
}

void place(QWidget& widget, const core::Rect& r) { widget.setGeometry(r.left, r.top, r.width, r.height); }

core::Rect boundsOf(const QWidget& widget) {
  const QRect g = widget.geometry();
  return {g.left(), g.top(), g.width(), g.height()};
}

}  // namespace

QtForm::QtForm(const core::FormLayout& stored) : stored_(stored), color_(stored.color) {
  // Only what the handlers read or change before the window is shown is made
  // here; fonts are matched, text measured and the window's outer size fixed
  // once, when it is first shown (adaptToScreen).
  const core::FormLayout& layout = stored;
  window_ = std::make_unique<QWidget>();
  window_->setWindowTitle(utf8Text(layout.caption));
  window_->move(layout.bounds.left, layout.bounds.top);
  window_->resize(layout.bounds.width, layout.bounds.height);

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
  // Grown by the rule only where Qt leaves a resolution above the design's
  // (its own scaling switched off); wherever Qt scales, the stored size. The
  // form has placed the window by the stored size by then: measuring the font
  // for it before the switch would hold up the close timer, which the form
  // starts after placing the window.
  const core::Rect bounds = core::windowBoundsFor(layout, stored_);
  window_->resize(bounds.width, bounds.height);
  window_->installEventFilter(new OuterSizeKeeper(window_.get(), QSize(bounds.width, bounds.height)));
  window_->setFont(toQFont(layout.font));
  window_->setWindowIcon(loadIconFile(QStringLiteral(":/MAINICON")));  // the program's main icon, if it has one
  for (auto [label, spec] : {std::pair{label1_, &layout.label1}, std::pair{label2_, &layout.label2}}) {
    label->setFont(toQFont(spec->font));
    label->move(spec->bounds.left, spec->bounds.top);
  }
  button1_->setFont(toQFont(layout.button1.font));
  place(*button1_, layout.button1.bounds);
  button1_->setText(utf8Text(layout.button1.caption));
  updateScrollExtent();
}

QtForm::~QtForm() { timer1_.stop(); }

void QtForm::show() {
  adaptToScreen();
  new TicksAfterFirstDraw(client_, timer1_);
  window_->show();
  window_->activateWindow();
  button1_->setFocus(Qt::ActiveWindowFocusReason);
}

int QtForm::screenWidth() const { return screenSize(*window_).width(); }
int QtForm::screenHeight() const { return screenSize(*window_).height(); }
int QtForm::width() const { return window_->frameGeometry().width(); }
int QtForm::height() const { return window_->frameGeometry().height(); }
void QtForm::setLeft(int left) { window_->move(left, window_->frameGeometry().top()); }
void QtForm::setTop(int top) { window_->move(window_->frameGeometry().left(), top); }
void QtForm::setCaption(const std::string& caption) { window_->setWindowTitle(utf8Text(caption)); }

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
  QMessageBox::critical(window_.get(), QCoreApplication::applicationName(), utf8Text(message));
}

void QtForm::setButtonClickHandler(std::function<void()> onClick) { onClick_ = std::move(onClick); }

void QtForm::setKeyHandler(std::function<void(window::Key)> onKey) { onKey_ = std::move(onKey); }

void QtForm::showReport(const std::string& report) {
  const QString text = utf8Text(report);
  for (QWidget* widget : {client_, static_cast<QWidget*>(label1_), static_cast<QWidget*>(label2_)})
    widget->setToolTip(text);
  window_->setAccessibleDescription(text);
  QAccessibleEvent changed(window_.get(), QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void QtForm::copyToClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(utf8Text(text), QClipboard::Clipboard);
}

void QtForm::updateScrollExtent() {
  // Called while the controls are being made, too: the extent waits for all three.
  if (client_ == nullptr || label1_ == nullptr || label2_ == nullptr || button1_ == nullptr) return;
  const core::Extent extent = core::scrollExtent({boundsOf(*label1_), boundsOf(*label2_), boundsOf(*button1_)});
  client_->setMinimumSize(extent.width, extent.height);
}

}  // namespace window::qt
