#include "host/posix/character_type.h"

#include <clocale>
#include <cstdlib>

#include "core/locale_choice.h"
#include "host/host.h"

namespace host {

void useUtf8CharacterTypeWhereNeeded() {
  const auto value = [](const char* name) { return environmentVariable(name).value_or(""); };
  // The client library converts with the process's character type, which
  // stays "C" until someone asks for the environment's: Qt does when it
  // starts, a run without a window must do it here.
  const bool loads = std::setlocale(LC_CTYPE, "") != nullptr;
  const auto locale = core::characterTypeLocaleToSet({value("LC_ALL"), value("LC_CTYPE"), value("LANG"), loads});
  if (!locale) return;
  // Where LC_ALL names the missing locale, the environment cannot carry the
  // choice; Qt's later setlocale(LC_ALL, "") then fails as a whole and keeps
  // the character type set here.
  setenv("LC_CTYPE", locale->c_str(), 1);
  std::setlocale(LC_CTYPE, locale->c_str());
}

}  // namespace host
