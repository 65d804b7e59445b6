#!/usr/bin/env bash
# Installs what is missing, builds every preset with warnings as errors and
# runs every test: Linux (Qt on Xvfb, the in-process Firebird engine and a
# private server), the sanitizer build of core and service, the bounded fuzz
# run, the Windows build under Wine (and its window tests once more against
# the release program), the i686 programs read as files and run under a
# 32-bit Wine (WOW64 and 32-bit Windows, through qemu-i386), both MSIs
# installed, upgraded and removed under Wine (the x86 one also by the 32-bit
# msiexec on WOW64, its program run there), the packages rebuilt bit for bit in a clone and signed there, the
# packages' round trip, which installs the .deb and purges it again, the
# packages installed in a Debian 12 root and in a Debian 13 root with
# Firebird 4, the source package built in a Debian 12 root that holds only
# its Build-Depends and checked by lintian, its autopkgtest on the built
# packages, and the example Ansible playbook run over the local connection,
# which installs the .deb once more. Needs root.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh || exit 1

failed=()
times=()
step() {
  local name=$1 started=$SECONDS; shift
  echo "=== $name"
  if ! "$@"; then failed+=("$name"); fi
  times+=("$(printf '%5d s  %s' $((SECONDS - started)) "$name")")
}

# The tests take free displays and ports as they run. KP_XVFB_DISPLAY,
# KP_WINE_DISPLAY and KP_TEST_PORT_BASE in the environment fix them instead
# ("auto" lets them be chosen again).
build() {
  local preset=$1 options=(-DKP_WERROR=ON) settings=() setting
  case $preset in
    linux) settings=(KP_XVFB_DISPLAY KP_TEST_PORT_BASE) ;;
    windows | windows-x86) settings=(KP_WINE_DISPLAY KP_TEST_PORT_BASE) ;;
  esac
  for setting in "${settings[@]}"; do
    [[ -z ${!setting:-} ]] || options+=("-D$setting=${!setting}")
  done
  cmake --preset "$preset" "${options[@]}" >/dev/null && cmake --build --preset "$preset" -j "$(nproc)"
}

for preset in linux linux-asan windows windows-x86 fuzz; do
  step "build $preset" build "$preset"
done
# The release builds and the .deb and zip made of them.
step "packages" scripts/package.sh -DKP_WERROR=ON
step "test linux" ctest --preset linux
step "soak (40 runs)" scripts/soak.sh 40
step "test linux-asan" ctest --preset linux-asan
step "test fuzz" ctest --test-dir build/fuzz --output-on-failure
# Wine's X server and prefix are the tests' own fixtures (tests/wine/wine.cmake).
step "test windows (Wine)" ctest --preset windows
# The tests that start the program once more, against the release program.
step "test windows release program (Wine)" env KP_WINE_PROGRAM="$root/build/windows-release/src/program/kestrum-patch.exe" \
  ctest --preset windows -R '^wine\.'
# The i686 programs as files, the build's and the release build's that the
# zip and the x86 MSI hold, each against its x86_64 twin.
step "test windows-x86 (the i686 programs as files)" ctest --preset windows-x86
step "test windows-x86 release program" env \
  KP_I686_PROGRAM="$root/build/windows-x86-release/src/program/kestrum-patch.exe" \
  KP_X64_PROGRAM="$root/build/windows-release/src/program/kestrum-patch.exe" ctest --preset windows-x86 -R '^i686\.'
# The i686 build's tests under a 32-bit Wine, which this machine runs through
# qemu-i386 in namespaces of the tests' own (tests/wine32): on 64-bit Windows
# (WOW64), as most users of the 32-bit program have it, then on 32-bit
# Windows with the real engine. The first makes or unpacks the cached roots.
step "test windows-x86 on 64-bit Windows (WOW64)" ctest --preset windows-x86-wow64
step "test windows-x86 on 32-bit Windows" ctest --preset windows-x86-win32
# The MSIs in a Wine prefix of their own, with the stand-in and the shell
# launcher of the windows build.
step "windows installer (Wine)" tests/packaging/windows_installer.sh
# The x86 package on 64-bit Windows in the i686 tests' environment: the
# 32-bit msiexec, and the installed 32-bit program run.
step "windows installer, x86 on 64-bit Windows (WOW64)" tests/packaging/windows_installer.sh wow64
# The packages rebuilt in a clone of HEAD elsewhere, as another user: the
# same bytes; then signed with a throwaway CA's certificate.
step "packages rebuilt and signed" tests/packaging/reproducible.sh
step "package round trip" tests/packaging/round_trip.sh
step "minimal host" tests/packaging/minimal_host.sh
# The same packages on Debian 13 with Firebird 4, in a root of that release.
step "Debian 13 host" tests/packaging/trixie_host.sh
# The source package built as a distribution builds it, with only its
# Build-Depends, and its own test (debian/tests) on the built packages.
step "source package in a clean root" tests/packaging/source_package.sh
step "autopkgtest" tests/packaging/autopkgtest.sh
step "ansible playbook" tests/packaging/ansible_playbook.sh

# Where the time went, for whoever keeps the run under CI's limit.
echo "=== times"
printf '%s\n' "${times[@]}"
printf '%5d s  in all\n' "$SECONDS"

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all builds and tests passed"
