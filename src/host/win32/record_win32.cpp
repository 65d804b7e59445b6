// The record on Windows: OutputDebugStringW, and a log file opened for
// appending only, so that every write lands at the end. The log holds UTF-8,
// as on Linux: a code page could not hold every name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "host/record.h"
#include "host/win32/wide_text.h"

namespace host {

void writeRecordLine(const std::string& line) { OutputDebugStringW(wide(line + "\n").c_str()); }

bool appendToFile(const std::string& path, const std::string& text) {
  const HANDLE file = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  const BOOL closed = CloseHandle(file);
  return wrote && closed && written == text.size();
}

core::LocalTime localTimeNow() {
  FILETIME utc{};
  GetSystemTimeAsFileTime(&utc);
  FILETIME local{};
  FileTimeToLocalFileTime(&utc, &local);
  SYSTEMTIME t{};
  FileTimeToSystemTime(&local, &t);
  const auto ticks = [](const FILETIME& f) {
    return static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  };
  // In 100-nanosecond steps; time zones differ from UTC by whole minutes.
  const long long offsetMinutes = (ticks(local) - ticks(utc)) / 600'000'000LL;
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, static_cast<int>(offsetMinutes)};
}

}  // namespace host
