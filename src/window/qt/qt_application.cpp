#include "window/qt/qt_application.h"

#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "window/qt/qt_platform.h"

namespace window::qt {

namespace {

std::string firstComplaint;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  const std::string line = message.section(QLatin1Char('\n'), 0, 0).toStdString();
  if (firstComplaint.empty() && type != QtDebugMsg) firstComplaint = line;
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "kestrum-patch: no display can be opened (%s)\n", firstComplaint.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
}

}  // namespace

std::unique_ptr<QApplication> startApplication(char* programName) {
  const std::string platform =
      preferredPlatform(qgetenv("QT_QPA_PLATFORM").toStdString(), qgetenv("DISPLAY").toStdString(),
                        qgetenv("WAYLAND_DISPLAY").toStdString(), qgetenv("XDG_SESSION_TYPE").toStdString());
  if (!platform.empty()) qputenv("QT_QPA_PLATFORM", platform.c_str());
  // The window's layout counts device pixels at the screen's own resolution,
  // so Qt must not scale it a second time.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
  // QApplication keeps both for its lifetime; a lone "-reverse" stays the target path.
  static int qtArgc = 1;
  static char* qtArgv[] = {programName, nullptr};
  auto application = std::make_unique<QApplication>(qtArgc, qtArgv);
  qInstallMessageHandler(previous);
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
