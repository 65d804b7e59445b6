# How the package tests check: one line per check, every check runs, and the
# failures are counted in $failures for the script's exit status.
#   check <description> <command...>
source "$(dirname "${BASH_SOURCE[0]}")/../support/lib.sh"
failures=0
ok() { echo "ok    $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
check() {
  local what=$1
  shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}
# Whether Debian package $1 is installed on this system.
is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
