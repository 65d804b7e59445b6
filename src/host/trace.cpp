#include "host/trace.h"

#include "core/line_prefix.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// Both are set during static initialisation, so that the timeline starts as
// early as the program's own code can see.
const Clock::time_point programStart = Clock::now();
const bool tracing = [] {
  const char* value = std::getenv("KESTRUM_PATCH_TRACE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}();

}  // namespace

bool traceOn() { return tracing; }

void traceMark(const char* phase) {
  if (!tracing) return;
  const std::chrono::duration<double, std::milli> since = Clock::now() - programStart;
  std::fprintf(stderr, "%.*strace %7.2f ms %s\n", static_cast<int>(core::kLinePrefix.size()),
               core::kLinePrefix.data(), since.count(), phase);
}

}  // namespace host
