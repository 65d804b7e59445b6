/*
 * Builds the German help texts for the Linux and Windows programs. Both splice in the same status
 * table from statusLines, which takes each exit status and its words from terminalExitStatus and
 * outcomeWords. The table therefore follows those functions rather than fixed numbers.
 */
#include "core/usage.h"

#include "core/outcome.h"

namespace core {

namespace {

// "  0  korrigiert" and so on, one line per outcome, in the order of their statuses.
std::string statusLines() {
  std::string lines;
  // This list fixes the table's order, and an outcome kind shows up only if it is listed here.
  for (const OutcomeKind kind : {OutcomeKind::Switched, OutcomeKind::NotSwitched, OutcomeKind::NoSuchFile})
    lines += "  " + std::to_string(terminalExitStatus(kind)) + "  " + outcomeWords(kind) + "\n";
  return lines;
}

}  // namespace

std::string linuxUsageText() {
  // The UTF-8 bytes of ü stand in their own literal, because 'b' is a hex digit and would
  // otherwise extend the escape.
  return "Aufruf: kestrum-patch [DATEI]\n"
         "Schaltet die Firebird-Datenbank DATEI \xC3\xBC" "ber den Dienstverwalter des lokalen\n"
         "Servers in den Nur-Lese-Modus; ohne DATEI (oder mit mehr als einer) die Datei\n"
         "Kestrum.DAT im aktuellen Verzeichnis.\n"
         "\n"
         "Mit Anzeige zeigt ein Fenster das Ergebnis (Exit-Status 0). Ohne Anzeige (weder\n"
         "DISPLAY noch WAYLAND_DISPLAY, oder die genannte antwortet nicht) steht der\n"
         "Bericht auf der Standardausgabe, und der Exit-Status sagt das Ergebnis:\n" +
         statusLines() +
         "Ohne Fenster trotz Anzeige: env -u DISPLAY -u WAYLAND_DISPLAY kestrum-patch DATEI\n"
         "\n"
         "  --help     diese Hilfe\n"
         "  --version  die Version\n"
         "Eine Datei dieses Namens: ./--help\n"
         "\n"
         "Mehr: man kestrum-patch\n";
}

std::string windowsUsageText() {
  // The ß escape is split off for the same reason, since 'e' is a hex digit too. The Ctrl+C status
  // line is written out here, because statusLines does not produce it.
  return "Aufruf: kestrum-patch [DATEI]\n"
         "Schaltet die Firebird-Datenbank DATEI \xC3\xBC" "ber den Dienstverwalter des lokalen\n"
         "Servers in den Nur-Lese-Modus; ohne DATEI (oder mit mehr als einer) die Datei\n"
         "Kestrum.DAT im aktuellen Ordner.\n"
         "\n"
         "kestrum-patch.com (in der Eingabeaufforderung und in PowerShell als\n"
         "kestrum-patch) zeigt kein Fenster: der Bericht steht auf der Standardausgabe,\n"
         "und der Exit-Status sagt das Ergebnis:\n" +
         statusLines() +
         "  -1073741510 (0xC000013A)  mit Strg+C oder Strg+Untbr abgebrochen\n"
         "kestrum-patch.exe zeigt das Ergebnis in einem Fenster (Exit-Status 0), au\xC3\x9F" "er wo\n"
         "niemand es sehen kann (als Dienst, als geplanter Task ohne angemeldeten\n"
         "Benutzer): dort arbeitet es wie kestrum-patch.com.\n"
         "\n"
         "  --help, /?  diese Hilfe\n"
         "  --version   die Version\n"
         "Eine Datei dieses Namens: .\\--help\n";
}

}  // namespace core
