#!/usr/bin/env bash
# What the program reports beyond the window: the reason on the clipboard
# (Ctrl+C), the record line on standard error and in KESTRUM_PATCH_LOG.
source "$(dirname "$0")/lib.sh"

# A local time in ISO 8601 with its offset, then a space.
ISO_TIME='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2} '

case_reason() {
  # A real failure (KP_REASON: not-a-database, wrong-password, held-open,
  # stopped-server): the server's own words, as the reference peer gets them
  # for the same request, reach Ctrl+C's clipboard, standard error and the log.
  local target=$WORK/target.fdb reason wid line
  if [[ $KP_REASON == not-a-database ]]; then head -c 8192 /dev/urandom >"$target"; else make_db "$target"; fi
  if [[ $KP_REASON == held-open ]]; then hold_open_through_server "$target" "$KP_HOLD_OPEN_SERVER"; fi
  reason=$(peer_reason "$target")
  [[ -n $reason ]] || fail "the reference peer was not refused"
  export KESTRUM_PATCH_LOG=$WORK/record.log
  start "$WORK" "$target"
  wid=$(window_id) || fail "no window"
  expect_colour "$wid" "$RED"
  xdotool windowfocus --sync "$wid" key ctrl+c
  poll 20 clipboard_text || fail "nothing on the clipboard after Ctrl+C"
  [[ $(sed -n 1,2p <<<"$CLIPBOARD") == "Datei: $target"$'\n'"Ergebnis: NICHT KORRIGIERT" ]] ||
    fail "clipboard: $CLIPBOARD"
  [[ $(sed -n 3p <<<"$CLIPBOARD") == "Grund: "* && $CLIPBOARD == *"$reason"* ]] ||
    fail "clipboard without \"$reason\": $CLIPBOARD"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC"
  if [[ $KP_REASON == held-open ]]; then release_database; fi
  line=$(record_lines)
  [[ $(wc -l <<<"$line") == 1 ]] || fail "record lines: $line"
  [[ $line == "kestrum-patch: $target: NICHT KORRIGIERT: "*"$reason"* ]] || fail "record line: $line"
  [[ $(wc -l <"$KESTRUM_PATCH_LOG") == 1 ]] || fail "log: $(cat "$KESTRUM_PATCH_LOG")"
  grep -qxE "$ISO_TIME.*" "$KESTRUM_PATCH_LOG" || fail "log line without its time: $(cat "$KESTRUM_PATCH_LOG")"
  [[ $(cut -d' ' -f2- "$KESTRUM_PATCH_LOG") == "$line" ]] || fail "log line differs: $(cat "$KESTRUM_PATCH_LOG")"
}

case_record_across_runs() {
  # Three runs, one log: a line each, in order, the same as on standard error.
  local target line logged wid i expected=()
  export KESTRUM_PATCH_LOG=$WORK/record.log
  for target in "$WORK/first.fdb" "$WORK/second.fdb"; do
    make_db "$target"
    expect_switched "$target" "$WORK" "$target"
    line=$(record_lines)
    [[ $line == "kestrum-patch: $target: korrigiert" ]] || fail "record line after a success: $line"
    expected+=("$line")
  done
  start "$WORK" "$WORK/absent.fdb"
  wid=$(window_id) || fail "no window"
  press_enter "$wid"
  wait_exit 10
  line=$(record_lines)
  [[ $line == "kestrum-patch: $WORK/absent.fdb: Datei nicht gefunden" ]] || fail "record line for a missing file: $line"
  expected+=("$line")
  [[ $(wc -l <"$KESTRUM_PATCH_LOG") == 3 ]] || fail "log: $(cat "$KESTRUM_PATCH_LOG")"
  for i in 0 1 2; do
    logged=$(sed -n "$((i + 1))p" "$KESTRUM_PATCH_LOG")
    [[ $logged =~ ^$ISO_TIME && ${logged#* } == "${expected[$i]}" ]] || fail "log line $((i + 1)): $logged"
  done
}

case_log_unwritable() {
  # A directory, and a file in a missing folder: the window and the exit
  # code are as without a log, and the program says so once.
  local log
  for log in "$WORK" "$WORK/missing/record.log"; do
    export KESTRUM_PATCH_LOG=$log
    head -c 8192 /dev/urandom >"$WORK/junk.fdb"
    expect_failure_on "$WORK/junk.fdb"
    [[ $(record_lines | grep -c ": NICHT KORRIGIERT: ") == 1 ]] || fail "no record line: $(cat "$WORK/stderr")"
    [[ $(grep -c "Protokolldatei nicht beschreibbar: $log\$" "$WORK/stderr") == 1 ]] ||
      fail "the unwritable log was not said once: $(cat "$WORK/stderr")"
    make_db "$WORK/base.fdb"
    expect_switched "$WORK/base.fdb" "$WORK" "$WORK/base.fdb"
    rm -f "$WORK/base.fdb"
  done
  [[ ! -e $WORK/missing ]] || fail "the missing folder was made"
}

run_case
