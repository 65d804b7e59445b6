# shellcheck shell=bash
# What every shell test shares, whatever it drives: waiting until a deadline,
# and what Firebird's own tools say of a database. Sourced by the black-box
# library (tests/linux/e2e/lib.sh, which the screen reader's cases use too),
# the package tests (tests/packaging/checks.sh), the soak, the benchmark and
# the screenshot script.

# Microseconds since the epoch, without a process of its own.
now_us() { NOW_US=${EPOCHREALTIME//[.,]/}; }

# Runs a command until it succeeds, for up to $1 seconds.
poll() {
  local deadline
  now_us
  deadline=$((NOW_US + $1 * 1000000))
  shift
  until "$@"; do
    now_us
    ((NOW_US < deadline)) || return 1
    sleep 0.1
  done
}

# Whether Firebird's own fbstat reads database $1 as read-only; and whether it
# reads it at all and finds it writable.
is_read_only() { fbstat -h "$1" | grep -q 'read only'; }
is_writable() {
  local header
  header=$(fbstat -h "$1") && ! grep -q 'read only' <<<"$header"
}

# Holds a database open through a second connection until release_database:
# an isql-fb session on descriptor 4 that waits on its input. $1 names the
# database as isql's connect takes it (a path for the in-process engine,
# "127.0.0.1/<port>:<path>" through a server), $2 the file its output goes
# to. Succeeds once the connection has answered; with the tests' credentials
# (tests/support/credentials.sh).
hold_open() {
  exec 4> >(exec env -u FIREBIRD isql-fb -q >"$2" 2>&1)
  echo "connect '$1' user $KP_TEST_USER password '$KP_TEST_PASSWORD';" >&4
  echo "select 'connection' || ' held' from rdb\$database;" >&4
  poll 20 grep -q 'connection held' "$2"
}
release_database() { echo "quit;" >&4; exec 4>&-; }

# The program window's caption.
KP_CAPTION='Kestrum.dat Patch'
# The id of the program's window where one is shown (by its caption; of
# process $1 alone where given), for xdotool and ImageMagick's import; fails
# where none is.
program_window() {
  xdotool search --onlyvisible ${1:+--pid "$1"} --name "^${KP_CAPTION//./\\.}\$" 2>/dev/null | head -1 | grep .
}

# Whether process $1 has ended.
pid_ended() { ! kill -0 "$1" 2>/dev/null; }

# The reference peer's reason for refusing the same switch of file $1 (first
# line, without a final full stop), with the tests' credentials
# (tests/support/credentials.sh).
peer_reason() {
  fbsvcmgr service_mgr user "$KP_TEST_USER" password "$KP_TEST_PASSWORD" action_properties dbname "$1" \
    prp_access_mode prp_am_readonly 2>&1 | head -1 | sed 's/\.$//'
}

# All of the reference peer's lines for that refusal, as the program words a
# reason of several lines: fbsvcmgr's "-" before each line after the first
# taken away, no final full stop.
peer_reason_lines() {
  fbsvcmgr service_mgr user "$KP_TEST_USER" password "$KP_TEST_PASSWORD" action_properties dbname "$1" \
    prp_access_mode prp_am_readonly 2>&1 | sed '2,$s/^-//; $s/\.$//'
}
