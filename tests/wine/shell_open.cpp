// Opens a file as Explorer does: ShellExecuteEx with the verb "open", for a
// database file through the class that the user picked under "Open with"
// (a ProgID from the extension's OpenWithProgids, or Applications\<exe>),
// for a Start-menu shortcut with no class at all ("-"). Then it waits for the
// program that was started, so that a test sees how it ended.
//   kp_shell_open <file> <class|-> <program's file name>
// A shortcut's verb runs through the link's own handler, which hands back no
// process: then the program is the one process of that file name that was
// not there before.
// Exit status: the started program's own; 90 when the shell would not start
// anything (with the shell's error on standard error); 91 when the program
// still runs after 60 s (it is ended then); 92 for wrong arguments.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <tlhelp32.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 60000;

// The ids of the running processes whose file name is `name` (any case).
std::set<DWORD> processesNamed(const std::wstring& name) {
  std::set<DWORD> ids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0) ids.insert(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

// The process of that name that was not among `before`, polled for until the deadline.
HANDLE newProcessNamed(const std::wstring& name, const std::set<DWORD>& before, ULONGLONG deadline) {
  while (GetTickCount64() < deadline) {
    for (const DWORD id : processesNamed(name)) {
      if (before.count(id) != 0) continue;
      const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, id);
      if (process != nullptr) return process;
    }
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 4) {
    std::fputs("usage: kp_shell_open <file> <class|-> <program's file name>\n", stderr);
    return 92;
  }
  const std::wstring className = argv[2];
  const std::wstring programName = argv[3];
  const std::set<DWORD> before = processesNamed(programName);
  const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
  // The shell may hand the verb to a COM object of its own (a shortcut's
  // context menu); that wants COM on this thread, as in Explorer.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = argv[1];
  info.nShow = SW_SHOWNORMAL;
  if (className != L"-") {
    info.fMask |= SEE_MASK_CLASSNAME;
    info.lpClass = className.c_str();
  }
  if (!ShellExecuteExW(&info)) {
    std::fprintf(stderr, "kp_shell_open: ShellExecuteEx failed, error %lu\n", GetLastError());
    return 90;
  }
  const HANDLE process = info.hProcess != nullptr ? info.hProcess : newProcessNamed(programName, before, deadline);
  if (process == nullptr) {
    std::fputs("kp_shell_open: the shell started no such program\n", stderr);
    return 90;
  }
  DWORD code = 91;
  const ULONGLONG now = GetTickCount64();
  if (WaitForSingleObject(process, now < deadline ? static_cast<DWORD>(deadline - now) : 0) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process, &code);
  } else {
    std::fputs("kp_shell_open: the program still runs after 60 s\n", stderr);
    TerminateProcess(process, 91);
  }
  CloseHandle(process);
  return static_cast<int>(code);
}
