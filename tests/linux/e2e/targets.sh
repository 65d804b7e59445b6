#!/usr/bin/env bash
# What counts as the target: the existence test (a directory, a file dated
# before 1980, a pattern in the last component) and arguments that Qt would
# take for its own options.
source "$(dirname "$0")/lib.sh"

case_not_an_existing_file() {
  # A directory, and a database dated before 1980: neither counts as an
  # existing file, so the server is never asked and the database stays writable.
  local target wid
  mkdir "$WORK/folder.fdb"
  make_db "$WORK/old.fdb"
  touch -d '1979-06-01 12:00' "$WORK/old.fdb"
  for target in "$WORK/folder.fdb" "$WORK/old.fdb"; do
    start "$WORK" "$target"
    wid=$(window_id) || fail "no window for $target"
    expect_no_outcome "$wid" "$target"
  done
  ! is_read_only "$WORK/old.fdb" || fail "the server was asked about a file dated 1979"
}

case_wildcard_in_last_component() {
  # The search finds w1.fdb, but the server is asked for the path as written,
  # which names no database: a failure, and w1.fdb stays as it was.
  local wid
  make_db "$WORK/w1.fdb"
  cp "$WORK/w1.fdb" "$WORK/w1.before"
  start "$WORK" "$WORK/w?.fdb"
  wid=$(window_id) || fail "no window"
  expect_colour "$wid" "$RED"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC"
  cmp -s "$WORK/w1.fdb" "$WORK/w1.before" || fail "w1.fdb changed"
}

case_qt_options_are_paths() {
  # A lone argument that Qt would take for one of its options is the target
  # path and nothing else. Obeyed, the style sheet would paint the client
  # area blue; taken away, the argument would leave the default name, which
  # does not exist here, and the window would keep its colour.
  cd "$WORK" || fail "no work directory"
  echo '* { background-color: rgb(0, 0, 255); }' >style.qss
  head -c 8192 /dev/urandom >-stylesheet=style.qss
  expect_failure_on -stylesheet=style.qss
  # A database by the name of an option is switched like any other.
  make_db "$WORK/-reverse"
  expect_switched "$WORK/-reverse" "$WORK" -reverse
}

run_case
