#include "window/qt/qt_application.h"

#include <QSocketNotifier>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace window::qt {

namespace {

// What Qt says while the application is being built is held back: when no
// display can be opened, Qt's own complaints end in an abort, and the
// program is told instead, with the first of them. Otherwise every message
// is passed on afterwards.
struct HeldMessage {
  QtMsgType type;
  QString text;
};
std::vector<HeldMessage> heldMessages;
void (*notStarted)(const char* qtWords) = nullptr;

// Qt warns that it falls back to a runtime directory of its own when
// XDG_RUNTIME_DIR is unset or not private (root, cron, ssh); this program
// never uses that directory.
bool knownHarmless(const QString& message) {
  return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         message.startsWith(QLatin1String("QStandardPaths: wrong permissions on runtime directory")) ||
         message.startsWith(QLatin1String("QStandardPaths: runtime directory"));
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (knownHarmless(message)) return;
  if (type == QtFatalMsg) {
    QString complaint = message;
    for (const HeldMessage& held : heldMessages)
      if (held.type != QtDebugMsg) {
        complaint = held.text;
        break;
      }
    // Qt aborts once this returns.
    if (notStarted != nullptr) notStarted(complaint.section(QLatin1Char('\n'), 0, 0).toUtf8().constData());
    return;
  }
  heldMessages.push_back({type, message});
}

void passOnHeldMessages() {
  for (const HeldMessage& held : heldMessages) {
    const QByteArray text = held.text.toLocal8Bit();
    switch (held.type) {
      case QtDebugMsg: qDebug("%s", text.constData()); break;
      case QtInfoMsg: qInfo("%s", text.constData()); break;
      case QtWarningMsg: qWarning("%s", text.constData()); break;
      case QtCriticalMsg: qCritical("%s", text.constData()); break;
      case QtFatalMsg: break;
    }
  }
  heldMessages.clear();
}

}  // namespace

std::unique_ptr<QApplication> startApplication(char* programName, const std::string& platform,
                                               void (*qtNotStarted)(const char* qtWords)) {
  // Qt's own high-DPI scaling follows the desktop's scale (Xft.dpi,
  // QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, a Wayland output's scale) and
  // grows the whole window with it. The layout rule is then given the logical
  // dots per inch that Qt leaves after its factor (96 at every scale a desktop
  // sets), so it lays the window out as at scale 1 and scales nothing itself.
  notStarted = qtNotStarted;
  const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
  // QApplication keeps both for its lifetime; a lone "-reverse" stays the
  // target path. The platform goes as an argument, which Qt prefers to
  // QT_QPA_PLATFORM, so that the environment handed on stays the user's;
  // without one, Qt chooses.
  static std::string platformName;
  static char platformOption[] = "-platform";
  static std::array<char*, 4> qtArgv{};
  static int qtArgc = 0;
  platformName = platform;
  if (platformName.empty())
    qtArgv = {programName, nullptr, nullptr, nullptr};
  else
    qtArgv = {programName, platformOption, platformName.data(), nullptr};
  qtArgc = platformName.empty() ? 1 : 3;
  auto application = std::make_unique<QApplication>(qtArgc, qtArgv.data());
  qInstallMessageHandler(previous);
  passOnHeldMessages();
  application->setQuitOnLastWindowClosed(true);
  return application;
}

void endLoopWhenReadable(QApplication& application, int descriptor, std::function<bool(int)> take) {
  if (descriptor < 0) return;
  auto* notifier = new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [descriptor, take = std::move(take)] {
    // exit(), not quit(): a window or a message box must not be able to refuse.
    if (take(descriptor)) QCoreApplication::exit(0);
  });
}

}  // namespace window::qt
