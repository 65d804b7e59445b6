// The Win32 form in this process, told that its monitor's resolution changed
// (WM_DPICHANGED, as Windows sends it when the window moves to a monitor of
// another scale or the scale is changed): it lays itself out again for the
// new resolution, at the place the system suggests, and back again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/layout.h"
#include "window/win32/win32_form.h"
#include "window/win32/win32_dpi.h"
#include "window/win32/win32_toolkit.h"

namespace {

// Named, not a lambda: on 32-bit Windows the callback is __stdcall.
BOOL CALLBACK collectChild(HWND child, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
  return TRUE;
}

std::vector<HWND> childrenOf(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&all));
  return all;
}

RECT inClient(HWND window, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct Seen {
  RECT outer;
  int labelHeight;
  bool allInside;
  LONG style;
};

Seen afterChange(HWND window, int perInch, RECT suggested) {
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(perInch, perInch), reinterpret_cast<LPARAM>(&suggested));
  Seen seen{};
  GetWindowRect(window, &seen.outer);
  RECT client{};
  GetClientRect(window, &client);
  seen.allInside = true;
  for (HWND child : childrenOf(window)) {
    const RECT r = inClient(window, child);
    if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) seen.allInside = false;
  }
  const RECT label = inClient(window, childrenOf(window).at(0));
  seen.labelHeight = label.bottom - label.top;
  seen.style = GetWindowLongW(window, GWL_STYLE);
  return seen;
}

TEST(DpiChange, LaysTheWindowOutAgainForTheNewResolution) {
  window::win32::Win32Toolkit toolkit(GetModuleHandleW(nullptr), SW_HIDE);
  const std::unique_ptr<window::MainWindow> built = toolkit.buildMainWindow(core::storedLayout());
  auto& form = static_cast<window::win32::Win32Form&>(*built);
  form.label1().setCaption("Kestrum.DAT NICHT KORRIGIERT");
  form.label2().setCaption("C:\\Daten\\Kestrum");

  const Seen at96 = afterChange(form.handle(), 96, {10, 20, 10 + 556, 20 + 137});
  const Seen at192 = afterChange(form.handle(), 192, {30, 40, 30 + 1112, 40 + 274});
  const core::Rect expected = window::win32::layoutFor(core::storedLayout(), 192).bounds;
  const Seen back = afterChange(form.handle(), 96, {10, 20, 10 + 556, 20 + 137});

  EXPECT_EQ(at96.outer.right - at96.outer.left, 556);
  EXPECT_EQ(at96.outer.bottom - at96.outer.top, 137);
  // At the suggested place, with the layout's own size for 192.
  EXPECT_EQ(at192.outer.left, 30);
  EXPECT_EQ(at192.outer.top, 40);
  EXPECT_EQ(at192.outer.right - at192.outer.left, expected.width);
  EXPECT_EQ(at192.outer.bottom - at192.outer.top, expected.height);
  EXPECT_GT(expected.width, 556);
  EXPECT_GT(at192.labelHeight, at96.labelHeight) << "the labels' font follows the resolution";
  for (const Seen* seen : {&at96, &at192, &back}) {
    EXPECT_TRUE(seen->allInside);
    EXPECT_EQ(seen->style & (WS_HSCROLL | WS_VSCROLL), 0);
  }
  EXPECT_EQ(back.outer.right - back.outer.left, 556);
  EXPECT_EQ(back.labelHeight, at96.labelHeight);
}

}  // namespace
