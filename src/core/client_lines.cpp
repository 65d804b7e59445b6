/*
 * Builds the German reasons the service layer gives when it refuses or cannot make a call; each is
 * returned as bare text, with no line prefix, so a caller can place it inside a longer reason.
 */
#include "core/client_lines.h"

namespace core {

std::string callNotSupportedText(std::string_view call) {
  return std::string(call) + ": nicht unterst\xC3\xBCtzt in dieser Client-Version";
}

std::string entryPointMissingText(std::string_view name, std::string_view systemWords) {
  std::string text = "Einsprungpunkt " + std::string(name) + " fehlt in der Client-Bibliothek";
  // Empty system words add nothing, so the text then ends without a dangling colon.
  if (!systemWords.empty()) text += ": " + std::string(systemWords);
  return text;
}

std::string libraryLockedText(std::string_view call) {
  return std::string(call) + " nicht aufgerufen: die Client-Bibliothek ist nach einem Prozessorfehler gesperrt";
}

std::string loginPromptText() {
  return "Anmeldung abgelehnt: LoginPrompt ist gesetzt, aber kein Anmeldedialog vorhanden";
}

std::string onlyLocalServerText() { return "nur der lokale Server wird gefragt (Protocol Local)"; }

}  // namespace core
