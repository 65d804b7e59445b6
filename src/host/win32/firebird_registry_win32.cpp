// Reading where Firebird's installer recorded its installation: the value
// DefaultInstance of HKLM\SOFTWARE\Firebird Project\Firebird Server\Instances.
// A 64-bit Firebird writes it in the 64-bit registry view and a 32-bit one in
// the 32-bit view, so each view says which bitness of client it holds. The
// program's own view is the one whose client it can load; the other one only
// says which program of the zip would. On 32-bit Windows there is one view,
// and asking for the other gives the same: it counts only where the own one
// names nothing.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>
#include <string>

#include "host/host.h"
#include "host/win32/wide_text.h"

namespace host {

namespace {

constexpr wchar_t kInstancesKey[] = L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances";
constexpr REGSAM kOwnView = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

// DefaultInstance in one view of the registry, "" where there is none. Asked
// for a string, RegGetValueW expands a REG_EXPAND_SZ as well.
std::string defaultInstance(REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstancesKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return {};
  std::wstring value;
  DWORD bytes = 0;
  LSTATUS status = RegGetValueW(key, nullptr, L"DefaultInstance", RRF_RT_REG_SZ, nullptr,
                                nullptr, &bytes);
  // The value may grow between the two reads; a few rounds settle it.
  for (int round = 0; round < 4 && status == ERROR_SUCCESS; ++round) {
    value.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    status = RegGetValueW(key, nullptr, L"DefaultInstance", RRF_RT_REG_SZ, nullptr,
                          value.data(), &bytes);
    if (status == ERROR_MORE_DATA) {
      status = ERROR_SUCCESS;
      continue;
    }
    if (status == ERROR_SUCCESS) value.resize(wcsnlen(value.c_str(), value.size()));
    break;
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? utf8(value) : std::string();
}

}  // namespace

std::optional<core::FirebirdRegistry> registeredFirebird() {
  core::FirebirdRegistry registry;
  registry.root = defaultInstance(kOwnView);
  if (registry.root.empty()) registry.otherRoot = defaultInstance(kOtherView);
  return registry;
}

}  // namespace host
