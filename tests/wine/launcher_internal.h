// What the launcher's files share among themselves, not with the tests.
#pragma once
#include <string>

#include "launcher.h"

namespace launcher::detail {

// How often a wait looks again.
constexpr DWORD kPollMs = 50;

// Throws std::runtime_error with what failed and the last error's code.
[[noreturn]] void fail(const std::string& what);

}  // namespace launcher::detail
