// The close timer's two periods. After a success the window closes at the
// timer's first tick: the stored period counts from the window's creation;
// a path from the command line restarts it with the short one.
#pragma once

namespace core {

inline constexpr int kCloseTimerStoredMs = 5000;
inline constexpr int kCloseTimerArgumentMs = 100;

}  // namespace core
