// The record on POSIX: standard error, and a log file appended with O_APPEND.
// Neither write can end the process: a reader that has gone is a failed
// write (host/posix/pipe_safe_write.h).
#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "host/posix/pipe_safe_write.h"
#include "host/record.h"

namespace host {

void writeRecordLine(const std::string& line) { writeErrorLine(line); }

void writeSystemLogEntry(LogEntryType /*type*/, const std::string& /*line*/) {}

bool appendToFile(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = writeAll(fd, text) == 0;
  const bool closed = close(fd) == 0;
  return written && closed;
}

core::LocalTime localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          local.tm_sec, static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace host
