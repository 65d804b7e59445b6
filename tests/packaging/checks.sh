# What the package tests share beyond the checks (tests/support/checks.sh)
# and the shell tests' helpers (tests/support/lib.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../support/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
# Whether Debian package $1 is installed on this system.
is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# What a test that installs the two packages into a root of its own needs,
# checked before it starts ($me names it in messages): root, each tool named
# before "--", and the packages, build/packages' of this version or the
# files given after "--" (the program's, then the window's). Sets deb and
# window_deb.
root_test_inputs() {
  local tools=() tool file version arch
  while (($#)) && [[ $1 != -- ]]; do tools+=("$1"); shift; done
  (($#)) && shift
  version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
  arch=$(dpkg --print-architecture)
  deb=$root/build/packages/kestrum-patch_${version:-?}_$arch.deb
  window_deb=$root/build/packages/kestrum-patch-qt_${version:-?}_$arch.deb
  (($# > 0)) && deb=$(realpath -- "$1")
  (($# > 1)) && window_deb=$(realpath -- "$2")
  [[ $(id -u) -eq 0 ]] || { echo "$me: makes a root and runs chroot, run it as root" >&2; exit 1; }
  for file in "$deb" "$window_deb"; do
    [[ -f $file ]] || { echo "$me: $file is missing (scripts/package.sh builds it)" >&2; exit 1; }
  done
  for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null ||
      { echo "$me: no $tool (scripts/deps/package.sh and scripts/deps/test.sh install it)" >&2; exit 1; }
  done
}
