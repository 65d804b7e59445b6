#!/usr/bin/env bash
# The console companion as scripts meet it, under Wine (the fixture's prefix
# and X server; the German code page from the tests' own locale): found
# through PATHEXT as "kestrum-patch" from a batch file that `wine cmd /c`
# runs, its statuses in %ERRORLEVEL%, its report and its help; a name outside
# the code page written to a file and a pipe in UTF-8; one Application-log
# entry per run, of the outcome's type and event ID, as Wine's eventlog and
# advapi channels show it, from both programs; and the message table in both images.
#   console.sh <kestrum-patch.exe> <kestrum-patch.com> <stand-in gds32.dll>
set -uo pipefail
exe=$1 com=$2 standin=$3
: "${WINEPREFIX:?}" "${DISPLAY:?}"

work=$(mktemp -d /tmp/kp-console-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$com" "$work/"
cp "$standin" "$work/gds32.dll"
source "$(dirname "$0")/lib.sh"
dir=$(windows_path "$work")

# Plain ASCII, as cmd reads a batch file in the OEM code page; the name
# comes through the environment, which Wine takes over in Unicode.
printf '@echo off\r\ncd /d %%KP_DIR%%\r\nkestrum-patch "%%KP_TARGET%%" > out.txt 2> err.txt\r\n> status.txt echo %%ERRORLEVEL%%\r\n' \
  > "$work/run.bat"
# run_batch <target>: the status that the batch file saw; out.txt and err.txt stay.
run_batch() {
  rm -f "$work/status.txt" "$work/out.txt" "$work/err.txt"
  KP_DIR=$dir KP_TARGET=$1 KP_STANDIN_LOG="$dir\\standin.log" timeout 60 wine cmd /c "$dir\\run.bat" >/dev/null 2>&1
  tr -d '\r\n ' < "$work/status.txt" 2>/dev/null
}

echo db > "$work/base.fdb"
check "switched: status 0" equal 0 "$(run_batch base.fdb)"
check "switched: the report on standard output" equal $'Datei: base.fdb\nErgebnis: korrigiert' "$(cat "$work/out.txt")"
check "switched: the record line on standard error" equal "kestrum-patch: base.fdb: korrigiert" "$(cat "$work/err.txt")"
check "switched: no window was shown, so the companion ran" equal 1 "$(grep -c '^start 08' "$work/standin.log")"
check "not switched: status 1" equal 1 "$(KP_STANDIN_FAIL=start run_batch base.fdb)"
check "not switched: the reason" equal "Grund: stand-in failure" "$(tail -1 "$work/out.txt")"
check "no such file: status 2" equal 2 "$(run_batch missing.fdb)"
check "no such file: the report" equal $'Datei: missing.fdb\nErgebnis: Datei nicht gefunden' "$(cat "$work/out.txt")"
for ask in --help '/?'; do
  check "$ask: status 0" equal 0 "$(run_batch "$ask")"
  check "$ask: the usage" equal "Aufruf: kestrum-patch [DATEI]" "$(head -1 "$work/out.txt")"
done
check "--version" equal "kestrum-patch " "$(run_batch --version >/dev/null; head -c 14 "$work/out.txt")"

# "Ёлка.fdb": no letter of it is in code page 1252.
name=$'\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0.fdb'
echo db > "$work/$name"
check "a name outside the code page: status 0" equal 0 "$(run_batch "$name")"
check "a name outside the code page: a file gets UTF-8" equal "Datei: $name" "$(head -1 "$work/out.txt")"
piped=$(cd "$work" && KP_STANDIN_LOG="$dir\\standin.log" timeout 60 wine kestrum-patch.com "$name" 2>/dev/null | head -1)
check "a name outside the code page: a pipe gets UTF-8" equal "Datei: $name" "$piped"

# One Application-log entry per run, with the record line as its text and
# the outcome's event ID (event_messages.mc: 1, 2, 3, 4 with their severities),
# on which administrators filter. Wine writes what ReportEventW is given to
# its eventlog channel, at the level that matches the entry's type, and the
# call's arguments, the ID fourth, to its advapi channel.
events() {  # events <program> <target>: "<event ID> <the eventlog channel's line>"
  local lines id
  lines=$(cd "$work" && KP_STANDIN_FAIL=${fail:-} KP_STANDIN_ATTRIBUTES=${attributes:-} KP_STANDIN_LOG="$dir\\standin.log" \
    WINEDEBUG=-all,trace+eventlog,warn+eventlog,err+eventlog,fixme+advapi timeout 60 wine "$1" "$2" 2>&1 >/dev/null)
  id=$(sed -nE 's/^[0-9a-f]*:fixme:advapi:ReportEventW \(([^,]*,){3}(0x[0-9a-f]+),.*/\2/p' <<<"$lines")
  grep 'eventlog:ReportEventW' <<<"$lines" | sed "s/^[0-9a-f]*:/${id:-no-id} /"
}
check "event: switched is Information, ID 1" equal '0x40000001 trace:eventlog:ReportEventW L"kestrum-patch: base.fdb: korrigiert"' \
  "$(events kestrum-patch.com base.fdb)"
check "event: not switched is Error, ID 2, with the reason" equal \
  '0xc0000002 err:eventlog:ReportEventW L"kestrum-patch: base.fdb: NICHT KORRIGIERT: stand-in failure"' \
  "$(fail=start events kestrum-patch.com base.fdb)"
check "event: no such file is Warning, ID 3" equal '0x80000003 warn:eventlog:ReportEventW L"kestrum-patch: missing.fdb: Datei nicht gefunden"' \
  "$(events kestrum-patch.com missing.fdb)"
# A switch the engine refused while the header read afterwards says
# read-only: switched, with the engine's words as a warning (compared up to
# the program's own line, whose umlaut Wine's channel writes escaped).
warned=$(fail=start attributes='force write|force write, read only' events kestrum-patch.com base.fdb)
check "event: switched with a warning is Warning, ID 4, with the warning" equal \
  '0x80000004 warn:eventlog:ReportEventW L"kestrum-patch: base.fdb: korrigiert: stand-in failure | die Datenbank' \
  "${warned%% ist trotzdem*}"
# The window program's run (a success closes its window by itself).
check "event: the window program writes one too" equal '0x40000001 trace:eventlog:ReportEventW L"kestrum-patch: base.fdb: korrigiert"' \
  "$(events kestrum-patch.exe base.fdb)"

# Event Viewer finds the entries' text in the program's message table.
for program in kestrum-patch.exe kestrum-patch.com; do
  check "$program holds a message table" equal 1 "$(wrestool -l "$work/$program" | grep -c 'type=messagelist')"
done

finish_checks console
