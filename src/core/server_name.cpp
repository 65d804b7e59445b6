/*
 * Sends the code-page bytes when they exist; otherwise sends the UTF-8 name, flagged as UTF-8,
 * once it passes a strict check.
 */
#include "core/server_name.h"

#include "core/service_buffers.h"
#include "core/unicode.h"

namespace core {

ServerName chooseServerName(std::string_view utf8Name, const std::optional<std::string>& inCodePage) {
  if (inCodePage) return {*inCodePage, false};
  // The strict check rejects surrogate code points that WTF-8 may hold.
  if (!isValidUtf8(utf8Name))
    throw EncodingError("Datenbankname enthält ein Zeichen, das kein gültiges Unicode ist; "
                        "er kann dem Server nicht unverändert genannt werden");
  return {std::string(utf8Name), true};
}

}  // namespace core
