/*
 * Gives the Linux build's German usage text as a single string: the default file, when a display
 * leads to a window, the terminal's exit statuses, the switches and the way to name a file called
 * --help.
 */
#include "program/information.h"

namespace program {

std::string usageText() {
  // Adjacent literals join into one string at compile time, and each line carries its own newline,
  // so the text prints exactly as laid out.
  return "Aufruf: kestrum-patch [DATEI]\n"
         "Schaltet die Firebird-Datenbank DATEI über den Dienstverwalter des lokalen\n"
         "Servers in den Nur-Lese-Modus; ohne DATEI (oder mit mehr als einer) die Datei\n"
         "Kestrum.DAT im aktuellen Verzeichnis.\n"
         "\n"
         "Mit Anzeige zeigt ein Fenster das Ergebnis (Exit-Status 0). Ohne Anzeige (weder\n"
         "DISPLAY noch WAYLAND_DISPLAY, oder die genannte antwortet nicht) steht der\n"
         "Bericht auf der Standardausgabe, und der Exit-Status sagt das Ergebnis:\n"
         "  0  korrigiert\n"
         "  1  NICHT KORRIGIERT\n"
         "  2  Datei nicht gefunden\n"
         "Ohne Fenster trotz Anzeige: env -u DISPLAY -u WAYLAND_DISPLAY kestrum-patch DATEI\n"
         "\n"
         "  --help     diese Hilfe\n"
         "  --version  die Version\n"
         "Eine Datei dieses Namens: ./--help\n"
         "\n"
         "Mehr: man kestrum-patch\n";
}

}  // namespace program
