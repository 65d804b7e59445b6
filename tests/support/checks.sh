# shellcheck shell=bash
# How the shell tests that run many checks check: one line per check, every
# check runs, and the failures are counted for the script's status, which
# finish_checks gives. Sourced by the package tests (tests/packaging/checks.sh),
# the Wine shell tests (tests/wine/lib.sh), the database states' table and the
# i686 programs' file checks.
#   check <description> <command...>                 ok or FAIL by the command's status
#   check <description> equal <expected> <actual>     the same, with both shown where they differ
failures=0
ok() { echo "ok    $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
check() {
  local what=$1
  shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}
equal() {
  [[ $1 == "$2" ]] && return 0
  echo "      expected: $(printf '%q' "$1")"
  echo "      actual:   $(printf '%q' "$2")"
  return 1
}
# Ends the script named $1: status 1, with the count, where a check failed;
# else 0.
finish_checks() {
  if ((failures)); then echo "$1: $failures check(s) failed"; exit 1; fi
  echo "$1: all checks passed"
  exit 0
}
