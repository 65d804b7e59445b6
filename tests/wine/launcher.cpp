#include "launcher.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace launcher {

namespace {

constexpr DWORD kPollMs = 50;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

void removeTree(const std::string& dir) {
  WIN32_FIND_DATAA entry{};
  const HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = dir + "\\" + name;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        removeTree(full);
      } else {
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(dir.c_str());
}

struct Search {
  DWORD processId;
  HWND found;
};

bool isMessageBox(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, static_cast<int>(sizeof name));
  return std::string(name) == "#32770";
}

BOOL CALLBACK findMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window) || isMessageBox(window)) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK findFormWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || launcher::className(window) != "KestrumPatchForm") return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK findBox(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window) || !isMessageBox(window)) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK collectChildren(HWND child, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
  return TRUE;
}

std::vector<HWND> childrenOf(HWND parent) {
  std::vector<HWND> all;
  if (parent != nullptr) EnumChildWindows(parent, collectChildren, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::vector<HWND> childrenOfClass(HWND parent, const char* className) {
  std::vector<HWND> matching;
  for (HWND child : childrenOf(parent))
    if (lstrcmpiA(launcher::className(child).c_str(), className) == 0) matching.push_back(child);
  return matching;
}

}  // namespace

std::string windowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string result = "Z:" + path;
  for (char& c : result)
    if (c == '/') c = '\\';
  return result;
}

std::string programUnderTest(const std::string& built) {
  const char* chosen = std::getenv("KP_WINE_PROGRAM");
  return windowsPath(chosen != nullptr && *chosen != '\0' ? chosen : built);
}

std::string companionUnderTest(const std::string& built) {
  const char* chosen = std::getenv("KP_WINE_PROGRAM");
  if (chosen == nullptr || *chosen == '\0') return windowsPath(built);
  std::string program = windowsPath(chosen);
  const std::size_t dot = program.rfind('.');
  return (dot == std::string::npos ? program : program.substr(0, dot)) + ".com";
}

std::string className(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, static_cast<int>(sizeof name));
  return name;
}

std::string windowText(HWND window) {
  // WM_GETTEXT crosses the process boundary; the system copies the text back.
  const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::wstring windowTextW(HWND window, DWORD timeoutMs) {
  // One message only: the program may close its window right after answering.
  std::wstring text(32768, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_NORMAL, timeoutMs, &got))
    return L"<no answer>";
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::wstring waitForStoredText(HWND window, const std::wstring& wanted, DWORD timeoutMs) {
  const auto stored = [window] {
    wchar_t text[4096] = {};
    const int length = GetWindowTextW(window, text, 4096);
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
  };
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  std::wstring seen = stored();
  while (seen != wanted && GetTickCount64() < until) {
    Sleep(kPollMs);
    seen = stored();
  }
  return seen;
}

bool dialogOfAnotherProcess(DWORD programProcessId) {
  struct Found {
    DWORD program;
    bool any;
  } found{programProcessId, false};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* f = reinterpret_cast<Found*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == f->program || owner == GetCurrentProcessId()) return TRUE;
        if (!IsWindowVisible(window) || !isMessageBox(window)) return TRUE;
        f->any = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.any;
}

// ------------------------------------------------------------------ files

TempDir::TempDir() {
  char base[MAX_PATH] = {};
  if (GetTempPathA(MAX_PATH, base) == 0) fail("GetTempPathA");
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = std::string(base) + "kp-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(++counter);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  fail("CreateDirectoryA");
}

TempDir::~TempDir() { removeTree(path_); }

void copyFileOrThrow(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) fail("CopyFileA " + from + " -> " + to);
}

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

void writeFile(const std::wstring& path, const std::string& content) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("CreateFileW");
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  if (!wrote || written != content.size()) fail("WriteFile");
}

void createDirectory(const std::wstring& path) {
  if (!CreateDirectoryW(path.c_str(), nullptr)) fail("CreateDirectoryW");
}

void writeFile(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) fail("cannot create " + path);
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

std::string readFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  std::string content;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, got);
  std::fclose(f);
  return content;
}

void setLastWriteTime(const std::string& path, WORD year, WORD month, WORD day) {
  SYSTEMTIME when{};
  when.wYear = year;
  when.wMonth = month;
  when.wDay = day;
  when.wHour = 12;
  FILETIME local{};
  FILETIME utc{};
  if (!SystemTimeToFileTime(&when, &local) || !LocalFileTimeToFileTime(&local, &utc))
    fail("file time");
  const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("CreateFileA " + path);
  const BOOL done = SetFileTime(file, nullptr, nullptr, &utc);
  CloseHandle(file);
  if (!done) fail("SetFileTime " + path);
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
  const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (needed > 0) {
    std::string old(needed, '\0');
    const DWORD got = GetEnvironmentVariableA(name.c_str(), old.data(), needed);
    old.resize(got);
    previous_ = old;
  }
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

ScopedEnv::~ScopedEnv() {
  SetEnvironmentVariableA(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

ScopedLogPixels::ScopedLogPixels(DWORD perInch) {
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      nullptr, &key_, nullptr) != ERROR_SUCCESS)
    return;
  DWORD size = sizeof previous_;
  DWORD type = 0;
  hadValue_ = RegQueryValueExA(key_, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&previous_), &size) ==
                  ERROR_SUCCESS &&
              type == REG_DWORD;
  set_ = RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&perInch), sizeof perInch) ==
         ERROR_SUCCESS;
}

ScopedLogPixels::~ScopedLogPixels() {
  if (key_ == nullptr) return;
  if (hadValue_)
    RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
  else
    RegDeleteValueA(key_, "LogPixels");
  RegCloseKey(key_);
}

RECT inClient(HWND window, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// ------------------------------------------------------------------ windowless runs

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
  if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = code;
  } else {
    TerminateProcess(process.hProcess, 255);
    WaitForSingleObject(process.hProcess, 10000);
  }
  run.out = drain(out.read);
  run.err = drain(err.read);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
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
  if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = code;
  } else {
    TerminateProcess(process.hProcess, 255);
    WaitForSingleObject(process.hProcess, 10000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  try {
    run.screen = consoleScreen(out);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return run;
}

// ------------------------------------------------------------------ Program

Program::Program(const std::string& executable, const std::string& commandLine,
                 const std::string& workDir, std::optional<WORD> showCommand) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (showCommand) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *showCommand;
  }
  std::string text = commandLine;  // CreateProcessA may write into it
  // The executable is named separately, so the command line is handed over
  // exactly as given, whatever it says about the program's own name.
  if (!CreateProcessA(executable.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.c_str(), &startup, &process_))
    fail("CreateProcessA " + executable);
}

Program::Program(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring text = commandLine;  // CreateProcessW may write into it
  if (!CreateProcessW(executable.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr, workDir.c_str(),
                      &startup, &process_))
    fail("CreateProcessW");
}

Program::~Program() {
  if (process_.hProcess == nullptr) return;
  if (running()) {
    TerminateProcess(process_.hProcess, 255);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND Program::waitForWindow(DWORD timeoutMs) {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < until) {
    Search search{process_.dwProcessId, nullptr};
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      window_ = search.found;
      return window_;
    }
    if (!running()) return nullptr;
    Sleep(kPollMs);
  }
  return nullptr;
}

HWND Program::waitForFormWindow(DWORD timeoutMs) {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < until) {
    Search search{process_.dwProcessId, nullptr};
    EnumWindows(findFormWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      window_ = search.found;
      return window_;
    }
    if (!running()) return nullptr;
    Sleep(5);
  }
  return nullptr;
}

HWND Program::findMessageBox() const {
  Search search{process_.dwProcessId, nullptr};
  EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Program::caption() const { return windowText(window_); }

RECT Program::windowRect() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return rect;
}

RECT Program::clientRectOnScreen() const {
  RECT rect{};
  GetClientRect(window_, &rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  ClientToScreen(window_, &topLeft);
  ClientToScreen(window_, &bottomRight);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

LONG Program::style() const { return GetWindowLongA(window_, GWL_STYLE); }

std::vector<HWND> Program::children() const { return childrenOf(window_); }

std::vector<HWND> Program::labels() const { return childrenOfClass(window_, "Static"); }

std::vector<HWND> Program::waitForLabels(DWORD timeoutMs) const {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  std::vector<HWND> found = labels();
  while (found.size() < 2 && GetTickCount64() < until) {
    Sleep(5);
    found = labels();
  }
  return found;
}

HWND Program::button() const {
  const std::vector<HWND> buttons = childrenOfClass(window_, "Button");
  return buttons.empty() ? nullptr : buttons.front();
}

HWND Program::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(process_.dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

HWND Program::waitForFocus(HWND wanted, DWORD timeoutMs) const {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  HWND seen = focus();
  while (seen != wanted && GetTickCount64() < until) {
    Sleep(kPollMs);
    seen = focus();
  }
  return seen;
}

COLORREF Program::screenPixel(int clientX, int clientY) const {
  POINT at{clientX, clientY};
  ClientToScreen(window_, &at);
  const HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

COLORREF Program::waitForScreenPixel(int clientX, int clientY, COLORREF wanted,
                                     DWORD timeoutMs) const {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  COLORREF seen = screenPixel(clientX, clientY);
  while (seen != wanted && GetTickCount64() < until) {
    Sleep(kPollMs);
    seen = screenPixel(clientX, clientY);
  }
  return seen;
}

void Program::clickButton() const {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(button(), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
}

void Program::pressKey(WORD key) const {
  const HWND target = focus();
  if (target == nullptr) return;  // nothing has the focus, so no key arrives anywhere
  const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
  const LPARAM down = static_cast<LPARAM>(1 | (scan << 16));
  const LPARAM up = static_cast<LPARAM>(1 | (scan << 16) | (1U << 30) | (1U << 31));
  PostMessageA(target, WM_KEYDOWN, key, down);
  PostMessageA(target, WM_KEYUP, key, up);
}

void Program::pressAltKey(WORD key) const {
  const HWND target = focus();
  if (target == nullptr) return;
  const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
  const LPARAM down = static_cast<LPARAM>(1 | (scan << 16) | (1U << 29));
  const LPARAM up = static_cast<LPARAM>(1 | (scan << 16) | (1U << 29) | (1U << 30) | (1U << 31));
  PostMessageA(target, WM_SYSKEYDOWN, key, down);
  PostMessageA(target, WM_SYSKEYUP, key, up);
}

namespace {

// "class name (process id)", for a message that says where the keys would go.
std::string describeWindow(HWND window) {
  if (window == nullptr) return "none";
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return "\"" + className(window) + "\" (process " + std::to_string(owner) + ")";
}

}  // namespace

void Program::pressCtrlKey(WORD key, DWORD frontTimeoutMs) const {
  const HWND wanted = button();
  const ULONGLONG until = GetTickCount64() + frontTimeoutMs;
  while (GetForegroundWindow() != window_ || focus() != wanted) {
    if (GetTickCount64() >= until)
      throw std::runtime_error("the program's window (process " + std::to_string(process_.dwProcessId) +
                               ") did not come to the front with its button focused within " +
                               std::to_string(frontTimeoutMs) + " ms, so no key would reach it; in front: " +
                               describeWindow(GetForegroundWindow()) + ", its focus: " + describeWindow(focus()));
    SetForegroundWindow(window_);
    Sleep(kPollMs);
  }
  INPUT keys[4] = {};
  const WORD order[4] = {VK_CONTROL, key, key, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof(INPUT));
}

std::string Program::hoverTooltip(POINT clientPoint, DWORD timeoutMs) const {
  SetForegroundWindow(window_);
  POINT at = clientPoint;
  ClientToScreen(window_, &at);
  // Two positions: the tooltip starts counting at a movement inside the tool.
  SetCursorPos(at.x + 1, at.y + 1);
  Sleep(kPollMs);
  SetCursorPos(at.x, at.y);
  struct Search {
    DWORD thread;
    HWND found;
  } search{process_.dwThreadId, nullptr};
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  while (search.found == nullptr && GetTickCount64() < until) {
    Sleep(kPollMs);
    EnumThreadWindows(
        search.thread,
        [](HWND hwnd, LPARAM data) -> BOOL {
          char name[64] = {};
          GetClassNameA(hwnd, name, sizeof name);
          if (lstrcmpiA(name, "tooltips_class32") != 0 || !IsWindowVisible(hwnd)) return TRUE;
          reinterpret_cast<Search*>(data)->found = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  return search.found != nullptr ? windowText(search.found) : std::string();
}

void Program::postClose() const { PostMessageA(window_, WM_CLOSE, 0, 0); }

bool Program::running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::waitForExit(DWORD timeoutMs) {
  if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

namespace {

std::string readClipboard() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

std::string clipboardText(const std::string& before, DWORD timeoutMs) {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  std::string text = readClipboard();
  while (text == before && GetTickCount64() < until) {
    Sleep(kPollMs);
    text = readClipboard();
  }
  return text;
}

void clearClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace launcher
