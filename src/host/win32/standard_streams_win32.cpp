/*
 * Writes text to the standard output and error handles: a console gets UTF-16 through
 * WriteConsoleW, and any other handle, such as a file or a pipe, gets the UTF-8 bytes as they are.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/standard_streams.h"
#include "host/win32/system_message.h"
#include "host/win32/wide_text.h"

namespace host {

namespace {

// "" when everything was written or there is no such stream.
std::string writeAllTo(DWORD stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return {};
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring units = wide(text);
    std::size_t done = 0;
    // A partial write resumes where it stopped; a write of nothing returns the system's message
    // instead of looping forever.
    while (done < units.size()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(units.size() - done, 8192));
      if (!WriteConsoleW(handle, units.data() + done, chunk, &written, nullptr) || written == 0)
        return systemMessage(GetLastError());
      done += written;
    }
    return {};
  }
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
    if (!WriteFile(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
      return systemMessage(GetLastError());
    done += written;
  }
  return {};
}

}  // namespace

std::string writeStandardOutput(std::string_view text) { return writeAllTo(STD_OUTPUT_HANDLE, text); }

// The line break is appended before writing, so it goes out with the line, and any failure message
// is discarded.
void writeErrorLine(std::string_view line) { writeAllTo(STD_ERROR_HANDLE, std::string(line) + "\n"); }

}  // namespace host
