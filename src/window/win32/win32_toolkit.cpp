/*
 * Builds the Win32Form with the start-up's show command, reports a failed build in a stop-icon
 * message box titled with the executable's name, and runs the thread's message loop.
 */
#include "window/win32/win32_toolkit.h"

#include "host/win32/wide_text.h"
#include "window/win32/win32_form.h"
#include "window/win32/win32_support.h"

namespace window::win32 {

std::unique_ptr<window::MainWindow> Win32Toolkit::buildMainWindow(const core::FormLayout& stored) {
  return std::make_unique<Win32Form>(instance_, stored, showCommand_);
}

void Win32Toolkit::reportBuildFailure(const std::string& message) {
  MessageBoxW(nullptr, host::wide(message).c_str(), applicationTitle().c_str(), MB_ICONSTOP | MB_OK);
}

void Win32Toolkit::runMessageLoop(window::MainWindow& mainWindow) {
  auto& form = static_cast<Win32Form&>(mainWindow);  // built by buildMainWindow above
  MSG message{};
  // The loop ends when GetMessageW returns 0 (WM_QUIT) or -1 (an error).
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A message that the form's preTranslateMessage claims is neither translated nor dispatched.
    if (form.preTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace window::win32
