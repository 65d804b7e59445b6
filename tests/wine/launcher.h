// A small Windows launcher for the program's tests under Wine: it starts
// kestrum-patch.exe with an exact command line (CreateProcessA, so the program
// splits the very text it was given), finds its main window and reads it back
// with ordinary cross-process calls: caption, rectangle, child texts, focus,
// the colour on the screen. It can press the button, send keys, ask the window
// to close, and waits for the process to end. Whatever it starts it also ends.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace launcher {

// A path that the build wrote in Unix form, as Wine's Windows side names it (Z:\...).
std::string windowsPath(const std::string& path);

// The program under test, as a Windows path: the one this tree built, or the
// one that the environment's KP_WINE_PROGRAM names, so that the same tests
// check a release build.
std::string programUnderTest(const std::string& built);
// The console companion beside that program: the built one, or the ".com"
// beside the one that KP_WINE_PROGRAM names.
std::string companionUnderTest(const std::string& built);

// A fresh directory under the Windows temporary directory, removed with its
// content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

void copyFileOrThrow(const std::string& from, const std::string& to);
// Names outside the code page, and paths past MAX_PATH: the wide forms.
std::wstring widen(const std::string& text);  // from the ANSI code page
void writeFile(const std::wstring& path, const std::string& content);
void createDirectory(const std::wstring& path);
void writeFile(const std::string& path, const std::string& content);
// Empty when the file does not exist.
std::string readFile(const std::string& path);
void setLastWriteTime(const std::string& path, WORD year, WORD month, WORD day);

// Sets an environment variable for the processes started while it lives; the
// child inherits the launcher's environment.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Sets the logical resolution that programs started from now on get (Wine
// reads it at each process's start), and puts the old setting back.
class ScopedLogPixels {
 public:
  explicit ScopedLogPixels(DWORD perInch);
  ~ScopedLogPixels();
  ScopedLogPixels(const ScopedLogPixels&) = delete;
  ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;
  bool set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  DWORD previous_ = 0;
  bool hadValue_ = false;
  bool set_ = false;
};

// The registry views of 64-bit Windows: the one of the program under test
// (built for the launcher's own bitness) and the other bitness's.
enum class RegistryView { Own, Other };
// Whether the system keeps a registry view for each bitness: 64-bit Windows,
// also for a 32-bit program under WOW64; not 32-bit Windows.
bool hasTwoRegistryViews();

// Registers a Firebird installation as its installer does: DefaultInstance
// of HKLM\SOFTWARE\Firebird Project\Firebird Server\Instances names its
// root folder, in the given view (an installer of the program's bitness
// writes the program's own). The key goes again with the object. set() is
// false where the prefix already had a Firebird registered, which the object
// then leaves alone.
class ScopedFirebirdInstance {
 public:
  explicit ScopedFirebirdInstance(const std::string& root, RegistryView view = RegistryView::Own);
  ~ScopedFirebirdInstance();
  ScopedFirebirdInstance(const ScopedFirebirdInstance&) = delete;
  ScopedFirebirdInstance& operator=(const ScopedFirebirdInstance&) = delete;
  bool set() const { return set_; }

 private:
  REGSAM view_;
  bool created_ = false;
  bool set_ = false;
};

// A child's rectangle in its parent's client coordinates.
RECT inClient(HWND window, HWND child);

class Program {
 public:
  // Starts the executable with exactly this command line, in workDir, and
  // with the show command in its start-up information when one is given.
  // Throws std::runtime_error when the process cannot be created.
  Program(const std::string& executable, const std::string& commandLine, const std::string& workDir,
          std::optional<WORD> showCommand = std::nullopt);
  // The same with CreateProcessW, for a command line that the code page cannot hold.
  Program(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir);
  ~Program();  // ends the process if it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The process's visible top-level window (not a message box); nullptr when
  // none shows up in time or the process ended first.
  HWND waitForWindow(DWORD timeoutMs);
  // The process's main window as soon as it exists, shown or still hidden.
  HWND waitForFormWindow(DWORD timeoutMs);
  // A message box of the process, if one is showing.
  HWND findMessageBox() const;

  HWND window() const { return window_; }
  std::string caption() const;
  RECT windowRect() const;
  RECT clientRectOnScreen() const;
  LONG style() const;
  // Every child window, in creation order.
  std::vector<HWND> children() const;
  // The STATIC children in their order (creation order), and their rectangles.
  std::vector<HWND> labels() const;
  // Polls until both labels exist (the window is found before its controls).
  std::vector<HWND> waitForLabels(DWORD timeoutMs) const;
  HWND button() const;
  // The window that has the keyboard focus in the program's GUI thread.
  HWND focus() const;
  // Polls until the window has the focus or the time is up; the last focus seen.
  HWND waitForFocus(HWND wanted, DWORD timeoutMs) const;

  // The colour on the screen at a point of the client area.
  COLORREF screenPixel(int clientX, int clientY) const;
  // Polls the screen until the point shows the colour or the time is up; the last colour seen.
  COLORREF waitForScreenPixel(int clientX, int clientY, COLORREF wanted, DWORD timeoutMs) const;

  void clickButton() const;       // BM_CLICK on the button
  void pressKey(WORD key) const;  // key down and up, posted to the focused window
  void pressAltKey(WORD key) const;  // the same with Alt held: system keys
  // Ctrl held with the key, as real input (SendInput): the key state that a
  // posted message cannot carry. Real input goes to the focus of the window
  // in front, so the keys are sent only once the program's window is in front
  // with its button focused; throws std::runtime_error, naming what is in
  // front instead, when that does not come about within the time.
  void pressCtrlKey(WORD key, DWORD frontTimeoutMs = 20000) const;
  void postClose() const;         // WM_CLOSE to the main window
  // Rests the mouse on a point of the client area and returns the text of the
  // tooltip that the program shows there, or "" when none shows up in time.
  std::string hoverTooltip(POINT clientPoint, DWORD timeoutMs) const;

  bool running() const;
  // The exit code, or nothing when the process is still running after the time.
  std::optional<DWORD> waitForExit(DWORD timeoutMs);
  DWORD processId() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// A window station and a desktop on it that nobody sees, as a service or a
// scheduled task without a logged-on user gets; removed when the object goes.
class InvisibleDesktop {
 public:
  InvisibleDesktop();
  ~InvisibleDesktop();
  InvisibleDesktop(const InvisibleDesktop&) = delete;
  InvisibleDesktop& operator=(const InvisibleDesktop&) = delete;
  // "station\\desktop", for STARTUPINFOW.lpDesktop.
  const std::wstring& name() const { return name_; }

 private:
  HWINSTA station_ = nullptr;
  HDESK desktop_ = nullptr;
  std::wstring name_;
};

// A run with its standard output and error read back: started with exactly
// this command line, on the given desktop ("" for the launcher's own), ended
// by force when it outlives the time.
struct CapturedRun {
  std::optional<DWORD> exitCode;  // nothing when it had to be ended
  std::string out;
  std::string err;
};
CapturedRun runCaptured(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir,
                        const std::wstring& desktop, DWORD timeoutMs);

// A run whose standard streams are a console of the launcher's own, as a
// user's console window is (AllocConsole): started with exactly this command
// line, ended by force when it outlives the time. `screen` is what the
// console then shows, read back from its buffer: one line per row, without
// the blanks that fill a row, where a full row goes on in the next.
struct ConsoleRun {
  std::optional<DWORD> exitCode;  // nothing when it had to be ended
  std::wstring screen;
};
ConsoleRun runInConsole(const std::wstring& executable, const std::wstring& commandLine, const std::wstring& workDir,
                        DWORD timeoutMs);

std::string windowText(HWND window);
// The text in UTF-16, asked of the window's own thread: while that thread is
// busy before its message loop, the answer waits for the loop's first turn.
std::wstring windowTextW(HWND window, DWORD timeoutMs);
// The text that the system holds for another process's window, read without
// asking that process; polled until it is `wanted` or the time is up.
std::wstring waitForStoredText(HWND window, const std::wstring& wanted, DWORD timeoutMs);
// The window's class name, as the system registered it ("Static", "Button").
std::string className(HWND window);

// The clipboard's CF_TEXT, polled until it differs from `before` or the time is up.
std::string clipboardText(const std::string& before, DWORD timeoutMs);
// Empties the clipboard, so that a later copy is told apart from an earlier one.
void clearClipboard();
// Holds the clipboard open while it lives, as a clipboard manager does for a
// moment: nobody else can write it meanwhile.
class ClipboardHold {
 public:
  ClipboardHold();
  ~ClipboardHold();
  ClipboardHold(const ClipboardHold&) = delete;
  ClipboardHold& operator=(const ClipboardHold&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};
// True while a visible dialog window of a process other than this one and
// the given one shows, such as the system's crash dialog.
bool dialogOfAnotherProcess(DWORD programProcessId);

}  // namespace launcher
