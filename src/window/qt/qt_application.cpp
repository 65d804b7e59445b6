#include "window/qt/qt_application.h"

#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace window::qt {

namespace {

// What Qt says while the application is being built is held back: when no
// display can be opened, Qt's own complaints end in an abort, and the user
// gets one line instead. Otherwise every message is passed on afterwards.
struct HeldMessage {
  QtMsgType type;
  QString text;
};
std::vector<HeldMessage> heldMessages;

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
    std::fprintf(stderr, "kestrum-patch: no display can be opened (%s)\n",
                 complaint.section(QLatin1Char('\n'), 0, 0).toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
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

std::unique_ptr<QApplication> startApplication(char* programName) {
  // Qt's own high-DPI scaling follows the desktop's scale (Xft.dpi,
  // QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, a Wayland output's scale) and
  // grows the whole window with it. The layout rule is then given the logical
  // dots per inch that Qt leaves after its factor (96 at every scale a desktop
  // sets), so it lays the window out as at scale 1 and scales nothing itself.
  const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
  // QApplication keeps both for its lifetime; a lone "-reverse" stays the target path.
  static int qtArgc = 1;
  static char* qtArgv[] = {programName, nullptr};
  auto application = std::make_unique<QApplication>(qtArgc, qtArgv);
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
