// The floor the program is measured against: the least a Qt program can do
// for the same outcome. A bare window of the same size with two labels and a
// button, which makes the same switch through the same client library (loaded
// at run time, as the program loads it) before it is shown, and closes at a
// 100 ms timer started before the switch, as the program's close timer is.
// No error handling beyond an exit code: it only runs in the benchmark, on a
// database that can be switched.
//   kp-floor <database>
#include <dlfcn.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/service_buffers.h"
#include "support/credentials.h"

namespace {

using Status = std::intptr_t;
using Handle = std::uint32_t;
using AttachFn = Status (*)(Status*, unsigned short, const char*, Handle*, unsigned short, const char*);
using StartFn = Status (*)(Status*, Handle*, Handle*, unsigned short, const char*);
using DetachFn = Status (*)(Status*, Handle*);

bool switchToReadOnly(const std::string& database) {
  void* library = dlopen("libfbclient.so.2", RTLD_NOW);
  if (library == nullptr) return false;
  const auto attach = reinterpret_cast<AttachFn>(dlsym(library, "isc_service_attach"));
  const auto start = reinterpret_cast<StartFn>(dlsym(library, "isc_service_start"));
  const auto detach = reinterpret_cast<DetachFn>(dlsym(library, "isc_service_detach"));
  if (attach == nullptr || start == nullptr || detach == nullptr) return false;

  Status status[20] = {};
  Handle handle = 0;
  const std::string name = "service_mgr";
  const std::string spb = core::buildServiceParameterBuffer(
      {std::string("user_name=") + testsupport::kUser, std::string("password=") + testsupport::kPassword});
  const std::string request = core::buildAccessModeRequest(database, true);
  if (attach(status, static_cast<unsigned short>(name.size()), name.c_str(), &handle,
             static_cast<unsigned short>(spb.size()), spb.data()) > 0)
    return false;
  const bool started =
      start(status, &handle, nullptr, static_cast<unsigned short>(request.size()), request.data()) == 0;
  const bool detached = detach(status, &handle) == 0;
  return started && detached;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kp-floor <database>\n");
    return 2;
  }
  QApplication application(argc, argv);
  const std::string database = argv[1];

  QWidget window;
  window.setWindowTitle(QStringLiteral("Kestrum.dat Patch"));
  window.resize(556, 137);
  auto* label1 = new QLabel(QString::fromLocal8Bit(database.c_str()), &window);
  auto* label2 = new QLabel(QStringLiteral("directory"), &window);
  auto* button = new QPushButton(QStringLiteral("OK"), &window);
  label1->move(8, 8);
  label2->move(8, 32);
  button->setGeometry(232, 72, 75, 25);

  // In the same order as the program: its close timer runs while the switch is made.
  QTimer::singleShot(100, &window, &QWidget::close);
  const bool switched = switchToReadOnly(database);
  label1->setText(label1->text() + QStringLiteral(" korrigiert"));

  window.show();
  application.exec();
  return switched ? 0 : 1;
}
