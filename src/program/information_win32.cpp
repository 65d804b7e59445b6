/*
 * Gives the Windows build's German usage text as a single string: the default file, how the .com
 * and .exe programs differ, the exit statuses including the interrupt code, and the --help, /? and
 * --version switches.
 */
#include "program/information.h"

namespace program {

std::string usageText() {
  // Non-ASCII characters are written as hex escapes, and each escape ends its literal so that the
  // next letters, which can be hex digits, are not read into the escape.
  return "Aufruf: kestrum-patch [DATEI]\n"
         "Schaltet die Firebird-Datenbank DATEI \xC3\xBC" "ber den Dienstverwalter des lokalen\n"
         "Servers in den Nur-Lese-Modus; ohne DATEI (oder mit mehr als einer) die Datei\n"
         "Kestrum.DAT im aktuellen Ordner.\n"
         "\n"
         "kestrum-patch.com (in der Eingabeaufforderung und in PowerShell als\n"
         "kestrum-patch) zeigt kein Fenster: der Bericht steht auf der Standardausgabe,\n"
         "und der Exit-Status sagt das Ergebnis:\n"
         "  0  korrigiert\n"
         "  1  NICHT KORRIGIERT\n"
         "  2  Datei nicht gefunden\n"
         "  -1073741510 (0xC000013A)  mit Strg+C oder Strg+Untbr abgebrochen\n"
         "kestrum-patch.exe zeigt das Ergebnis in einem Fenster (Exit-Status 0), au\xC3\x9F" "er wo\n"
         "niemand es sehen kann (als Dienst, als geplanter Task ohne angemeldeten\n"
         "Benutzer): dort arbeitet es wie kestrum-patch.com.\n"
         "\n"
         "  --help, /?  diese Hilfe\n"
         "  --version   die Version\n"
         "Eine Datei dieses Namens: .\\--help\n";
}

}  // namespace program
