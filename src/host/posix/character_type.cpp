#include "host/posix/character_type.h"

#include <clocale>
#include <cstdlib>

#include "core/run_mode.h"
#include "host/host.h"

namespace host {

void useUtf8WhereNoLocaleIsSet() {
  const auto value = [](const char* name) { return environmentVariable(name).value_or(""); };
  const auto locale = core::characterTypeLocaleToSet({value("LC_ALL"), value("LC_CTYPE"), value("LANG")});
  if (locale) setenv("LC_CTYPE", locale->c_str(), 1);
  // The client library converts with the process's character type, which
  // stays "C" until someone asks for the environment's: Qt does when it
  // starts, a run without a window must do it here.
  std::setlocale(LC_CTYPE, "");
}

}  // namespace host
