// Runs that are read back rather than looked at: on a window station that
// nobody sees, with standard output and error through pipes, and with a
// console of the launcher's own as their standard streams.
#include "launcher.h"
#include "launcher_internal.h"

namespace launcher {

using detail::fail;

InvisibleDesktop::InvisibleDesktop() {
  static unsigned counter = 0;
  const std::wstring station = L"kp-invisible-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                               std::to_wstring(++counter);
  station_ = CreateWindowStationW(station.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
  if (station_ == nullptr) fail("CreateWindowStationW");
  // A desktop belongs to the station the calling process is on.
  const HWINSTA own = GetProcessWindowStation();
  if (!SetProcessWindowStation(station_)) fail("SetProcessWindowStation");
  desktop_ = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  SetProcessWindowStation(own);
  if (desktop_ == nullptr) fail("CreateDesktopW");
  name_ = station + L"\\Default";
}

InvisibleDesktop::~InvisibleDesktop() {
  if (desktop_ != nullptr) CloseDesktop(desktop_);
  if (station_ != nullptr) CloseWindowStation(station_);
}

namespace {

// Everything the pipe gives until its writers have all gone.
std::string drain(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inherit, 1 << 16)) fail("CreatePipe");
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    if (read != nullptr) CloseHandle(read);
    if (write != nullptr) CloseHandle(write);
  }
  void closeWrite() {
    CloseHandle(write);
    write = nullptr;
  }
};

// Waits up to `timeoutMs` for the process to end and gives its exit code;
// ends it where it does not, and gives nothing. Its handles are closed.
std::optional<DWORD> waitOrTerminate(PROCESS_INFORMATION& process, DWORD timeoutMs) {
  std::optional<DWORD> exitCode;
  if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    exitCode = code;
  } else {
    TerminateProcess(process.hProcess, 255);
    WaitForSingleObject(process.hProcess, 10000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode;
}

}  // namespace

CapturedRun runCaptured(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir,
                        const std::wstring& desktop, DWORD timeoutMs) {
  Pipe out;
  Pipe err;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  std::wstring desktopName = desktop;
  if (!desktopName.empty()) startup.lpDesktop = desktopName.data();
  std::wstring text = commandLine;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(executable.c_str(), text.data(), nullptr, nullptr, TRUE, 0, nullptr, workDir.c_str(), &startup,
                      &process))
    fail("CreateProcessW");
  out.closeWrite();
  err.closeWrite();
  CapturedRun run;
  run.exitCode = waitOrTerminate(process, timeoutMs);
  run.out = drain(out.read);
  run.err = drain(err.read);
  return run;
}

namespace {

// The console's rows from the top down to the cursor's, as the user sees them.
std::wstring consoleScreen(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) fail("GetConsoleScreenBufferInfo");
  const SHORT width = info.dwSize.X;
  std::wstring screen;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring cells(static_cast<std::size_t>(width), L' ');
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(output, cells.data(), static_cast<DWORD>(width), COORD{0, row}, &read))
      fail("ReadConsoleOutputCharacterW");
    cells.resize(read);
    const bool full = read == static_cast<DWORD>(width) && cells.back() != L' ';
    cells.erase(cells.find_last_not_of(L' ') + 1);
    screen += cells;
    if (!full) screen += L'\n';
  }
  while (!screen.empty() && screen.back() == L'\n') screen.pop_back();
  return screen;
}

}  // namespace

ConsoleRun runInConsole(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir,
                        DWORD timeoutMs) {
  const HANDLE ownIn = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE ownOut = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE ownErr = GetStdHandle(STD_ERROR_HANDLE);
  FreeConsole();
  if (!AllocConsole()) fail("AllocConsole");
  // Inheritable handles of the new console, named as the run's streams, so
  // that the run writes into the console whatever the system's rules for
  // handing down standard handles are.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);
  const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_EXISTING, 0, nullptr);
  const auto restore = [&] {
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    FreeConsole();
    SetStdHandle(STD_INPUT_HANDLE, ownIn);
    SetStdHandle(STD_OUTPUT_HANDLE, ownOut);
    SetStdHandle(STD_ERROR_HANDLE, ownErr);
  };
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) {
    restore();
    fail("CONIN$/CONOUT$");
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::wstring text = commandLine;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(executable.c_str(), text.data(), nullptr, nullptr, TRUE, 0, nullptr, workDir.c_str(), &startup,
                      &process)) {
    const DWORD error = GetLastError();
    restore();
    SetLastError(error);
    fail("CreateProcessW");
  }
  ConsoleRun run;
  run.exitCode = waitOrTerminate(process, timeoutMs);
  try {
    run.screen = consoleScreen(out);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return run;
}

}  // namespace launcher
