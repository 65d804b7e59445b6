/*
 * Runs a handler so that any exception it throws ends in the standard error box, with its message
 * ending in a full stop, instead of escaping.
 */
#include "form/handler_guard.h"

#include "form/caught_message.h"

namespace form {

std::string errorBoxText(const std::string& message) {
  if (!message.empty() && message.back() == '.') return message;
  return message + ".";
}

void runWithErrorBox(window::Form& window, const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    window.showErrorBox(errorBoxText(caughtMessage()));
  }
}

}  // namespace form
