/*
 * Checks, before Qt starts, whether a platform's plugin is installed and whether its display
 * server accepts a connection, and turns each failure into an Obstacle. platformObstacle looks up
 * the plugin first, in the directories platformPluginDirectories lists. Only for X11 or Wayland
 * platforms does it then make one connection. Each connection runs inside standardErrorOf, which
 * points descriptor 2 at a pipe for the call, so the library's own message becomes the obstacle's
 * reason. Where nothing was written, xcbConnectionWords or strerror supplies the reason instead.
 */
#include "window/qt/qt_display_preflight.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace window::qt {

namespace {

// Matched as a prefix of a plugin's IID, so any IID beginning with it counts as a platform plugin.
constexpr QLatin1String kPlatformInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");

// Where Qt looks for platform plugins, in its own order.
QStringList platformPluginDirectories() {
  QStringList directories;
  const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!own.isEmpty()) directories << own;
  // Example: QT_PLUGIN_PATH=/a::/b adds /a/platforms, then /b/platforms; the empty part between
  // the colons is skipped.
  for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    directories << path + QLatin1String("/platforms");
  directories << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms");
  return directories;
}

// Qt's own plugins are named after their key (libqxcb.so): one look for
// that file first. Otherwise each plugin's metadata is read; nothing is loaded.
bool platformPluginInstalled(const QString& key) {
  const QStringList directories = platformPluginDirectories();
  for (const QString& directory : directories)
    if (QFileInfo::exists(directory + QLatin1String("/libq") + key + QLatin1String(".so"))) return true;
  for (const QString& directory : directories) {
    const QDir dir(directory);
    for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
      const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
      if (!meta.value(QLatin1String("IID")).toString().startsWith(kPlatformInterface)) continue;
      const QJsonArray keys = meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
      for (const auto& found : keys)
        if (found.toString().compare(key, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

// libxcb and libwayland-client write a refusal ("Authorization required,
// ...") straight to standard error: what `call` writes there is caught, to
// become part of the reason, on one line.
template <class Call>
std::string standardErrorOf(Call call) {
  int ends[2];
  // Without a pipe nothing is caught: the call still runs, and the empty text makes the caller
  // fall back to the library's error code.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    call();
    return {};
  }
  // The saved copy of standard error goes to descriptor 3 or above, so it never takes 0, 1 or 2.
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const bool caught = saved >= 0 && dup2(ends[1], STDERR_FILENO) >= 0;
  close(ends[1]);
  call();
  std::string text;
  char buffer[512];
  // Restoring standard error closes the pipe's last write end, so once the pipe is drained, read
  // returns zero and the loop ends.
  if (caught) dup2(saved, STDERR_FILENO);
  for (ssize_t got = 0; caught && (got = read(ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  if (saved >= 0) close(saved);
  close(ends[0]);
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  // Trailing spaces are cut; text made only of spaces becomes empty, because npos plus one is
  // zero.
  return text.erase(text.find_last_not_of(' ') + 1);
}

using Kind = core::Obstacle::Kind;

// The program names a platform only where its display is named: there is
// always one to connect to. Where nobody said anything, libxcb's header
// words the connection's error.
std::optional<core::Obstacle> xDisplayRefusal(const std::string& display) {
  int error = 0;
  const std::string said = standardErrorOf([&] {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // A connection object comes back even on failure; its error code, zero when connected, decides
    // the outcome.
    error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
  });
  if (error == 0) return std::nullopt;
  return core::Obstacle{Kind::XDisplayRefused, display, said.empty() ? xcbConnectionWords(error) : said, {}};
}

std::optional<core::Obstacle> waylandDisplayRefusal(const std::string& name) {
  wl_display* connection = nullptr;
  int error = 0;
  const std::string said = standardErrorOf([&] {
    connection = wl_display_connect(name.c_str());
    // errno is read at once, before the pipe handling in standardErrorOf can change it.
    error = errno;
  });
  // Success is judged by the returned display, not by errno.
  if (connection != nullptr) {
    wl_display_disconnect(connection);
    return std::nullopt;
  }
  return core::Obstacle{Kind::WaylandDisplayRefused, name, said.empty() ? std::strerror(error) : said, {}};
}

}  // namespace

std::string xcbConnectionWords(int error) {
  switch (error) {
    case XCB_CONN_ERROR: return "xcb connection errors because of socket, pipe and other stream errors";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return "xcb connection shutdown because of extension not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "malloc(), calloc() and realloc() error upon failure, for eg ENOMEM";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return "Connection closed, exceeding request length that server accepts.";
    case XCB_CONN_CLOSED_PARSE_ERR: return "Connection closed, error during parsing display string.";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "Connection closed because the server does not have a screen matching the display.";
    case XCB_CONN_CLOSED_FDPASSING_FAILED: return "Connection closed because some FD passing operation failed";
    default: return "xcb_connection_has_error " + std::to_string(error);
  }
}

std::optional<core::Obstacle> platformObstacle(const core::Platform& platform) {
  // A missing plugin ends the check before any display is tried; its reason lists the searched
  // directories, joined by ", ".
  if (!platformPluginInstalled(QString::fromStdString(platform.key)))
    return core::Obstacle{Kind::PluginMissing, platform.key,
                          platformPluginDirectories().join(QLatin1String(", ")).toStdString(), {}};
  if (platform.shows == core::Platform::Shows::OnX11) return xDisplayRefusal(platform.display);
  if (platform.shows == core::Platform::Shows::OnWayland) return waylandDisplayRefusal(platform.display);
  // A platform shown neither on X11 nor on Wayland needs only its plugin.
  return std::nullopt;
}

}  // namespace window::qt
