#include "form/caught_message.h"

#include <exception>

#include "host/text.h"
#include "service/errors.h"

namespace form {

std::string caughtMessage() {
  try {
    throw;
  } catch (const service::EIBError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return host::localText(e.what());
  } catch (...) {
    return host::localText("Unbekannter Fehler");
  }
}

}  // namespace form
