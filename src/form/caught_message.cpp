#include "form/caught_message.h"

#include <exception>

#include "core/error_lines.h"

namespace form {

std::string caughtMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    // The server's errors too (service::EIBError): their message holds the
    // server's own words.
    return e.what();
  } catch (...) {
    return core::unknownFailureText();
  }
}

}  // namespace form
