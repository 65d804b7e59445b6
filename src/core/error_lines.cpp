/*
 * Builds the program's German messages: each function ending in Line passes its whole text through
 * ownLine for standard error, while those ending in Text return bare text meant to sit inside a
 * reason.
 */
#include "core/error_lines.h"

namespace core {

std::string reportNotWrittenLine(std::string_view systemWords) {
  return ownLine("Bericht nicht geschrieben: " + std::string(systemWords));
}

std::string logNotWritableLine(std::string_view path) {
  return ownLine("Protokolldatei nicht beschreibbar: " + std::string(path));
}

std::string errorBoxLine(std::string_view message) { return ownLine(message); }

std::string windowNotBuiltLine(std::string_view message) {
  return ownLine("Hauptfenster nicht zu bauen: " + std::string(message));
}

std::string devNullLine(std::string_view systemWords) {
  return ownLine("/dev/null nicht zu \xC3\xB6" "ffnen: " + std::string(systemWords));
}

// std::to_string writes the code in decimal, e.g. code 5 gives "Systemfehler 5".
std::string systemErrorText(unsigned long code) { return "Systemfehler " + std::to_string(code); }

std::string noTimerText() { return "Nicht gen\xC3\xBCgend Timer verf\xC3\xBCgbar"; }

std::string unknownFailureText() { return "Unbekannter Fehler"; }

}  // namespace core
