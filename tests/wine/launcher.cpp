// The program's window read back and driven from outside: finding it, its
// texts, controls, focus and pixels, keys and clicks, its tooltip, and the
// clipboard it writes.
#include <stdexcept>
#include <string>

#include "launcher.h"
#include "launcher_internal.h"

namespace launcher {

using detail::fail;
using detail::kPollMs;

namespace {

// Carries the process id to match into an EnumWindows callback and brings back the first window
// that matched; found stays null when none did.
struct Search {
  DWORD processId;
  HWND found;
};

// "#32770" is the system's class for dialog boxes, which message boxes use, so this tells a
// message box from the program's own form.
bool isMessageBox(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, static_cast<int>(sizeof name));
  return std::string(name) == "#32770";
}

// Returning FALSE stops EnumWindows at the first visible top-level window of the process that is
// not a dialog box, so a message box shown before the form is never taken as the main window.
BOOL CALLBACK findMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window) || isMessageBox(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// Matches by the form's class name alone, without asking for visibility, so a form created hidden
// is found as well.
BOOL CALLBACK findFormWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || launcher::className(window) != "KestrumPatchForm") return TRUE;
  search->found = window;
  return FALSE;
}

// The counterpart of findMainWindow: only a visible dialog-box window of the process counts.
BOOL CALLBACK findBox(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window) || !isMessageBox(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// Here the context points straight at an HWND rather than a Search; the class name is compared
// without regard to case.
BOOL CALLBACK findShownTooltip(HWND window, LPARAM context) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "tooltips_class32") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(context) = window;
  return FALSE;
}

BOOL CALLBACK collectChildren(HWND child, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
  return TRUE;
}

std::vector<HWND> childrenOf(HWND parent) {
  std::vector<HWND> all;
  // EnumChildWindows with a null parent would walk every top-level window, so a window_ not yet
  // found gives an empty list instead.
  if (parent != nullptr) EnumChildWindows(parent, collectChildren, reinterpret_cast<LPARAM>(&all));
  return all;
}

// Compares class names without regard to case, so "Static" also matches "STATIC"; EnumChildWindows
// reaches descendants at every depth, not only direct children.
std::vector<HWND> childrenOfClass(HWND parent, const char* className) {
  std::vector<HWND> matching;
  for (HWND child : childrenOf(parent))
    if (lstrcmpiA(launcher::className(child).c_str(), className) == 0) matching.push_back(child);
  return matching;
}

}  // namespace

// The buffer starts zeroed, so a failed GetClassNameA yields an empty string.
std::string className(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, static_cast<int>(sizeof name));
  return name;
}

namespace {

// program is the process whose windows are ignored; any turns true once a visible dialog of some
// third process is seen.
struct ForeignDialog {
  DWORD program;
  bool any;
};

// Window callbacks are named functions, not lambdas: on 32-bit Windows they
// are __stdcall, which a lambda's conversion to a function pointer is not.
BOOL CALLBACK findForeignDialog(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<ForeignDialog*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Windows of the program under test and of this test process are both skipped, so only a dialog
  // of a third process counts.
  if (owner == found->program || owner == GetCurrentProcessId()) return TRUE;
  if (!IsWindowVisible(window) || !isMessageBox(window)) return TRUE;
  found->any = true;
  return FALSE;
}

}  // namespace

// True when a visible dialog-box window belongs to neither the given process nor the launcher.
bool dialogOfAnotherProcess(DWORD programProcessId) {
  ForeignDialog found{programProcessId, false};
  EnumWindows(findForeignDialog, reinterpret_cast<LPARAM>(&found));
  return found.any;
}

// With a null source window the rectangle's two corners are read as screen coordinates and both
// mapped into window's client coordinates.
RECT inClient(HWND window, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// ------------------------------------------------------------------ Program

Program::Program(const std::string& executable, const std::string& commandLine,
                 const std::string& workDir, std::optional<WORD> showCommand) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Only with STARTF_USESHOWWINDOW does the child's first ShowWindow take wShowWindow; without a
  // show command the program chooses for itself.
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

// The wide form takes paths and command lines that the ANSI code page cannot hold; it sets no show
// command.
Program::Program(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring text = commandLine;  // CreateProcessW may write into it
  if (!CreateProcessW(executable.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr, workDir.c_str(),
                      &startup, &process_))
    fail("CreateProcessW");
}

Program::~Program() {
  // With no process handle there is nothing to end or close.
  if (process_.hProcess == nullptr) return;
  if (running()) {
    // A child still running is ended with exit code 255 and waited for up to 10 s, so it does not
    // outlive the test; then both handles from CreateProcess are closed.
    TerminateProcess(process_.hProcess, 255);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

// Polls until the deadline and stores the window in window_, which caption, button, screenPixel
// and the key calls all use, so it must come first; it returns null early once the process has
// exited.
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
    // This wait polls every 5 ms rather than every kPollMs.
    Sleep(5);
  }
  return nullptr;
}

// One look, no waiting: the first visible dialog box of the process, or null.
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
  // GetClientRect's origin is always 0,0, so both corners are mapped to screen coordinates
  // separately.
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
  // Waits until at least two Static children exist or the time is up, and returns whatever was
  // last found, possibly fewer.
  while (found.size() < 2 && GetTickCount64() < until) {
    Sleep(5);
    found = labels();
  }
  return found;
}

HWND Program::button() const {
  const std::vector<HWND> buttons = childrenOfClass(window_, "Button");
  // The first Button child in enumeration order, or null when there is none.
  return buttons.empty() ? nullptr : buttons.front();
}

HWND Program::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Focus belongs to a thread, so it is read through GetGUIThreadInfo for the program's primary
  // thread; null on failure or when nothing has it.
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
  // Reads the screen, not the window, so whatever is shown at that point counts, including
  // anything covering the form.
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
  // The last colour seen is returned rather than a flag, so a failed EXPECT_EQ shows the colour
  // actually there.
  return seen;
}

void Program::clickButton() const {
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG with a 10 s limit keeps a hung program from blocking the launcher.
  SendMessageTimeoutA(button(), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
}

void Program::pressKey(WORD key) const {
  const HWND target = focus();
  if (target == nullptr) return;  // nothing has the focus, so no key arrives anywhere
  const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
  // Bits 0 to 15 hold the repeat count 1 and bits 16 to 23 the scan code; key-up adds bit 30 (was
  // down) and bit 31 (released). A scan code of 0x1C gives 0x001C0001 down and 0xC01C0001 up.
  const LPARAM down = static_cast<LPARAM>(1 | (scan << 16));
  const LPARAM up = static_cast<LPARAM>(1 | (scan << 16) | (1U << 30) | (1U << 31));
  PostMessageA(target, WM_KEYDOWN, key, down);
  PostMessageA(target, WM_KEYUP, key, up);
}

void Program::pressAltKey(WORD key) const {
  const HWND target = focus();
  if (target == nullptr) return;
  const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
  // Bit 29 marks Alt as held, and WM_SYSKEYDOWN/WM_SYSKEYUP are the messages the system sends for
  // Alt combinations.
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

// SendInput goes to whatever window is in front, so the loop first insists that window_ be
// foreground with its button focused, asking again each round and throwing after frontTimeoutMs
// with what is in front instead; posted messages would not change the Ctrl key state the program
// may check.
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
  // Ctrl down, key down, key up, Ctrl up: the first two entries keep flags 0, the last two are
  // releases.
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
  HWND found = nullptr;
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  while (found == nullptr && GetTickCount64() < until) {
    Sleep(kPollMs);
    // Only windows of the program's primary thread are searched, so a tooltip of another process
    // never matches.
    EnumThreadWindows(process_.dwThreadId, findShownTooltip, reinterpret_cast<LPARAM>(&found));
  }
  return found != nullptr ? windowText(found) : std::string();
}

// Posted, so it returns at once; waitForExit tells when the program has actually ended.
void Program::postClose() const { PostMessageA(window_, WM_CLOSE, 0, 0); }

// A zero timeout only samples the handle: WAIT_TIMEOUT means it is not yet signalled, so the
// process still runs.
bool Program::running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::waitForExit(DWORD timeoutMs) {
  // nullopt when the process has not ended within timeoutMs; otherwise its exit code, which the
  // tests compare with 0u.
  if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

}  // namespace launcher
