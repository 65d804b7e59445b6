#include "window/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/shown_caption.h"
#include "window/qt/qt_label.h"

namespace window::qt {

namespace {

// Captions are UTF-8 (host/text.h); a reader gets what the caption shows.
QString shownText(const std::string& caption) {
  const std::string shown = core::shownCaption(caption);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// The frame's controls, held by the window itself so that they go with it.
// A control deleted before its window simply drops out.
class FrameControls final : public QObject {
 public:
  FrameControls(QWidget& window, std::initializer_list<QWidget*> controls)
      : QObject(&window), controls_(controls.begin(), controls.end()) {}

  static const FrameControls* of(const QWidget& window) {
    // While a window deletes its children, the ones already gone are null here.
    for (const QObject* child : window.children())
      if (const auto* controls = dynamic_cast<const FrameControls*>(child)) return controls;
    return nullptr;
  }

  std::vector<QWidget*> alive() const {
    std::vector<QWidget*> alive;
    for (const QPointer<QWidget>& control : controls_)
      if (!control.isNull()) alive.push_back(control.data());
    return alive;
  }

 private:
  std::vector<QPointer<QWidget>> controls_;
};

std::vector<QWidget*> controlsOf(const QWidget& window) {
  const FrameControls* controls = window.isWindow() ? FrameControls::of(window) : nullptr;
  return controls != nullptr ? controls->alive() : std::vector<QWidget*>{};
}

// The frame that shows `control` as its child, if one does.
QWidget* frameOf(const QWidget& control) {
  QWidget* window = control.window();
  for (const QWidget* shown : controlsOf(*window))
    if (shown == &control) return window;
  return nullptr;
}

class FrameInterface final : public QAccessibleWidget {
 public:
  explicit FrameInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

  int childCount() const override { return static_cast<int>(controlsOf(*widget()).size()); }

  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> controls = controlsOf(*widget());
    if (index < 0 || index >= static_cast<int>(controls.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(controls[static_cast<std::size_t>(index)]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QWidget*> controls = controlsOf(*widget());
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (child != nullptr && child->object() == controls[i]) return static_cast<int>(i);
    return -1;
  }
};

// A control's parent, for a reader, is the frame that shows it, not the
// client area it is laid out on; so going up agrees with going down.
class FramedControl : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;

  QAccessibleInterface* parent() const override {
    if (QWidget* frame = frameOf(*widget())) return QAccessible::queryAccessibleInterface(frame);
    return QAccessibleWidget::parent();
  }
};

class LabelInterface final : public FramedControl {
 public:
  explicit LabelInterface(QtLabel* label) : FramedControl(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return FramedControl::text(kind);
    const auto* label = dynamic_cast<const QtLabel*>(widget());
    return label != nullptr ? shownText(label->caption()) : QString();
  }
};

// Qt's own push button interface would name the client area as its parent;
// this one says and does what that one does for a button without a menu.
class PushButtonInterface final : public FramedControl {
 public:
  explicit PushButtonInterface(QPushButton* button) : FramedControl(button, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return FramedControl::text(kind);
    return shownText(button().text().toStdString());
  }

  QAccessible::State state() const override {
    QAccessible::State state = FramedControl::state();
    state.pressed = button().isDown();
    state.defaultButton = button().isDefault();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names = FramedControl::actionNames();
    if (button().isEnabled()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (button().isEnabled()) button().animateClick();
      return;
    }
    FramedControl::doAction(action);
  }

 private:
  QPushButton& button() const { return *static_cast<QPushButton*>(widget()); }
};

// Qt asks the factories installed last first, and for every class of an
// object from the most derived one up; QtLabel has no meta-object of its own
// and reaches here as a QWidget, hence the cast instead of the class name.
QAccessibleInterface* interfaceFor(const QString& /*className*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (widget->isWindow() && FrameControls::of(*widget) != nullptr) return new FrameInterface(widget);
  if (auto* label = dynamic_cast<QtLabel*>(widget)) return new LabelInterface(label);
  if (auto* button = qobject_cast<QPushButton*>(widget); button != nullptr && frameOf(*button) != nullptr)
    return new PushButtonInterface(button);
  return nullptr;
}

void installInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(&interfaceFor);
    return true;
  }();
  (void)installed;
}

}  // namespace

void exposeAsFrame(QWidget& window, std::initializer_list<QWidget*> controls) {
  installInterfaces();
  new FrameControls(window, controls);
}

void announceNameChange(QWidget& widget) {
  installInterfaces();
  QAccessibleEvent changed(&widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

}  // namespace window::qt
