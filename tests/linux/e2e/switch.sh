#!/usr/bin/env bash
# The switch itself: a database named by the one argument, or the default name
# in the working directory, ends read-only, on the in-process engine or on the
# server that FIREBIRD leads "service_mgr" to.
source "$(dirname "$0")/lib.sh"

case_success_one_argument() {
  make_db "$WORK/base.fdb"
  expect_switched "$WORK/base.fdb" "$WORK" "$WORK/base.fdb"
}

case_success_default_name() {
  # Green, and open until the 5 s close timer ends it. The timer starts as
  # the form is made, before the switch, so the close comes at least 5 s
  # after the trace's "window built", however long the switch took.
  local built closing
  make_db "$WORK/Kestrum.DAT"
  export KESTRUM_PATCH_TRACE=1
  start "$WORK"
  expect_switched_window "$WORK/Kestrum.DAT" "after a success"
  built=$(trace_ms "window built") && closing=$(trace_ms "close requested") ||
    fail "no trace of the form's making and its close: $(cat "$WORK/stderr")"
  # A precise timer keeps to the millisecond; the marks are cut to whole ones.
  ((closing - built >= 4990)) || fail "closed $((closing - built)) ms after the form was made: before the 5 s close timer"
}

case_server_success() {
  make_db "$WORK/served.fdb"
  expect_switched "$WORK/served.fdb" "$WORK" "$WORK/served.fdb"
}

# The server's working directory is its own: it must be sent the name made
# absolute against the program's, or it switches another file or none.
case_server_relative_default_name() {
  make_db "$WORK/Kestrum.DAT"
  expect_switched "$WORK/Kestrum.DAT" "$WORK"
}

case_server_relative_argument() {
  mkdir "$WORK/sub"
  make_db "$WORK/sub/base.fdb"
  expect_switched "$WORK/sub/base.fdb" "$WORK" sub/base.fdb
}

run_case
