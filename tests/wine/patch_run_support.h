// What the tests of the Windows program's patch run under Wine share: the
// waits, the colours and a point of the client area to read them at, the
// labels read back, and the stand-in's place (standin_place.h). Each test
// lays out a directory of its own with a copy of kestrum-patch.exe and, where
// the case wants one, the stand-in client library; the stand-in records every
// call it gets in a log that the test reads afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "launcher.h"
#include "standin_place.h"
#include "support/hex.h"

namespace patch_run {

inline constexpr DWORD kWindowTimeoutMs = 30000;
inline constexpr DWORD kExitTimeoutMs = 30000;
inline constexpr DWORD kPixelTimeoutMs = 5000;
// The copy travels through Wine's clipboard owner in another process, which
// a loaded machine may keep waiting; polled, so a pass takes no longer.
inline constexpr DWORD kClipboardTimeoutMs = 20000;
inline constexpr int kBackgroundX = 6;  // left of and above every control
inline constexpr int kBackgroundY = 6;

inline const COLORREF kGreen = RGB(0, 128, 0);
inline const COLORREF kRed = RGB(255, 0, 0);

using testsupport::hex;
using standin::attachLine;
using standin::lines;
using standin::Place;
using standin::headerReadCalls;
using standin::startLine;
using standin::switchCalls;

struct Labels {
  std::string first, second;
};

inline Labels readLabels(const launcher::Program& process) {
  const std::vector<HWND> labels = process.labels();
  if (labels.size() != 2) return {"<" + std::to_string(labels.size()) + " labels>", ""};
  return {launcher::windowText(labels[0]), launcher::windowText(labels[1])};
}

// The lines of a text as Windows writes it, each without its "\r\n".
inline std::vector<std::string> windowsLines(const std::string& text) {
  std::vector<std::string> out = lines(text);
  for (std::string& line : out)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return out;
}

}  // namespace patch_run
