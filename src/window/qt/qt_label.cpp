#include "window/qt/qt_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <utility>

#include "window/qt/qt_accessibility.h"

namespace window::qt {

QtLabel::QtLabel(QWidget* parent, std::function<void()> onResized)
    : QWidget(parent), onResized_(std::move(onResized)) {
  setFocusPolicy(Qt::NoFocus);
}

std::string QtLabel::caption() const { return text_; }

void QtLabel::setCaption(const std::string& text) {
  text_ = text;
  if (testAttribute(Qt::WA_WState_Polished)) fitToText();
  update();
  announceNameChange(*this);
}

// Until it is polished, just before it is first shown, the label's font may
// still change; measuring earlier would be wasted.
bool QtLabel::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Polish) fitToText();
  return handled;
}

void QtLabel::fitToText() {
  resize(sizeHint());
  if (onResized_) onResized_();
}

QSize QtLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  const QString shown = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
  // An empty label still keeps the height of one line of its font.
  return {metrics.size(kFlags, shown).width(), metrics.height()};
}

void QtLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), kFlags,
                   QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
}

}  // namespace window::qt
