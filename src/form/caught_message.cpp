#include "form/caught_message.h"

#include <exception>

#include "service/errors.h"

namespace form {

std::string caughtMessage() {
  try {
    throw;
  } catch (const service::EIBError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unbekannter Fehler";
  }
}

}  // namespace form
