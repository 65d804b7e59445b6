#!/usr/bin/env bash
# Real refusals: a file that is not a database, a server whose SYSDBA has
# another password or that holds the database open for another connection, a
# stopped server, and a client library that faults. Each one a red window that
# stays open until OK, and the file as it was.
source "$(dirname "$0")/lib.sh"

case_not_a_database() {
  head -c 8192 /dev/urandom >"$WORK/junk.fdb"
  expect_failure_on "$WORK/junk.fdb"
}

case_server_refuses() {
  # FIREBIRD leads to a server whose SYSDBA has another password, or, with
  # KP_HOLD_OPEN_SERVER (that server's directory), to one where another
  # connection holds the database open.
  make_db "$WORK/target.fdb"
  if [[ -n ${KP_HOLD_OPEN_SERVER:-} ]]; then hold_open_through_server "$WORK/target.fdb" "$KP_HOLD_OPEN_SERVER"; fi
  expect_failure_on "$WORK/target.fdb"
  ! is_read_only "$WORK/target.fdb" || fail "database became read-only"
  if [[ -n ${KP_HOLD_OPEN_SERVER:-} ]]; then release_database; fi
}

case_server_restart() {
  # While the server is stopped a run is red; once it runs again, so are the
  # runs green. KP_RESTART_PORT is the port of this case's own server
  # (auto: a free one at each start).
  local n
  SERVER_DIR=$WORK/server
  "$FBSERVER" start "$SERVER_DIR" "$KP_RESTART_PORT" >/dev/null || fail "the server does not start"
  "$FBSERVER" stop "$SERVER_DIR"
  export FIREBIRD=$SERVER_DIR/client
  make_db "$WORK/early.fdb"
  expect_failure_on "$WORK/early.fdb"
  ! is_read_only "$WORK/early.fdb" || fail "read-only without a server"
  "$FBSERVER" start "$SERVER_DIR" "$KP_RESTART_PORT" >/dev/null || fail "the server does not start again"
  for n in 1 2; do
    make_db "$WORK/late$n.fdb"
    expect_switched "$WORK/late$n.fdb" "$WORK" "$WORK/late$n.fdb"
  done
}

case_standin_fault() {
  # LD_LIBRARY_PATH leads to the stand-in, told by KP_STANDIN_FAULT to write
  # through a null pointer: the same red window as any failure, exit 0 on
  # OK, and no core dump, where one would land in the working directory.
  local expected
  ulimit -c unlimited
  echo "not a database" >"$WORK/target.fdb"
  expect_failure_on "$WORK/target.fdb"
  compgen -G "$WORK/core*" >/dev/null && fail "a core file was written"
  # Standard error holds the run's record line, naming the fault and the
  # call, and nothing else: no crash report of any kind.
  expected="kestrum-patch: $WORK/target.fdb: NICHT KORRIGIERT: Zugriffsverletzung in isc_service_$KP_STANDIN_FAULT"
  [[ $(cat "$WORK/stderr") == "$expected" ]] || fail "stderr: $(cat "$WORK/stderr")"
}

run_case
