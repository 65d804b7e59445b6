#!/usr/bin/env bash
# The packages as a user receives them (scripts/package.sh builds them into
# build/packages/):
#  - the .deb: its control fields, lintian, desktop-file-validate and
#    `man --warnings` on what it carries; then installed with apt-get, its
#    files listed by dpkg -L, the installed program started through the
#    desktop entry's Exec line on a fresh database under a private Xvfb (it
#    must close itself, which only success does, and leave the database read
#    only), purged, and nothing of it left behind;
#  - the Windows zip: both programs and the read-me, the x86_64 program's size
#    budget, no DLL beyond the system's, no debug information, and the version
#    resource and manifest read back from the files themselves.
# Installs to the system, so it needs root; it purges what it installed.
#   tests/packaging/round_trip.sh
# The private X server's display number: KP_PACKAGE_DISPLAY (default 95).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
version=$(sed -nE 's/^project\([^)]*VERSION ([0-9][0-9.]*).*/\1/p' "$root/CMakeLists.txt")
deb=$root/build/packages/${name}_${version}_$(dpkg --print-architecture).deb
zip=$root/build/packages/$name-$version-windows.zip
display=${KP_PACKAGE_DISPLAY:-95}
budget=$((512 * 1024))

work=$(mktemp -d)
# apt reads a local .deb as its own unprivileged user.
chmod 755 "$work"
installed_by_us=
cleanup() {
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"
  [[ -z $installed_by_us ]] || apt-get purge -y -q "$name" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/tests/packaging/checks.sh"

[[ -n $version ]] || { echo "round_trip: no project version in CMakeLists.txt" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || { echo "round_trip: installs a package, run it as root" >&2; exit 1; }
for file in "$deb" "$zip"; do
  [[ -f $file ]] || { echo "round_trip: $file is missing (scripts/package.sh builds it)" >&2; exit 1; }
done
# The package is the system's: one package test at a time, whichever checkout
# it runs from, so that none installs or purges it under another.
exec {package_lock}>/run/lock/kestrum-patch-package-tests.lock
flock -w 1800 "$package_lock" || { echo "round_trip: another package test still holds the package" >&2; exit 1; }

# Sizes held by the icon file, as WxH: the hicolor directories the package must fill.
icon_sizes=$(icotool -l "$root/src/program/$name.ico" | sed -nE 's/.*--width=([0-9]+) --height=([0-9]+).*/\1x\2/p' | sort -u)
expected_files=(/usr/bin/$name /usr/share/applications/$name.desktop /usr/share/man/man1/$name.1.gz)
for size in $icon_sizes; do expected_files+=("/usr/share/icons/hicolor/$size/apps/$name.png"); done

# ------------------------------------------------------------------ the .deb
field() { dpkg-deb -f "$deb" "$1"; }
contains() { [[ $1 == *"$2"* ]]; }
man_quiet() {
  local err
  err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || return 1
  [[ -z $err ]] || { echo "$err"; return 1; }
}

echo "=== $deb"
check "version $version from the project" [ "$(field Version)" = "$version" ]
check "depends on libfbclient2" contains "$(field Depends)" libfbclient2
check "depends on the Qt libraries (dpkg-shlibdeps)" contains "$(field Depends)" libqt6widgets6
check "recommends the in-process engine" contains "$(field Recommends)" firebird3.0-server-core
check "lintian: no error, no warning" lintian --fail-on error,warning "$deb"
dpkg-deb -x "$deb" "$work/content"
desktop=$work/content/usr/share/applications/$name.desktop
check "desktop-file-validate" desktop-file-validate "$desktop"
check "the desktop entry opens one file (%f)" grep -qx "Exec=$name %f" "$desktop"
check "man --warnings: the manual page renders without a warning" man_quiet "$work/content/usr/share/man/man1/$name.1.gz"

# ---------------------------------------------------------- install, run, purge
is_read_only() { fbstat -h "$1" | grep -q 'read only'; }
listed() { grep -qx "$1" "$work/listed"; }
# Gone, or a directory that another package still owns.
left_alone() { [[ ! -e $1 && ! -L $1 ]] || { [[ -d $1 ]] && dpkg -S "$1" >/dev/null 2>&1; }; }

# Starts the command line of the installed desktop entry on file $1, as a file
# manager would, and waits up to 60 s for the program to end; sets RC.
open_from_desktop_entry() {
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$name.desktop")
  read -r -a command <<<"${exec_line//%f/$1}"
  (cd "$(dirname "$1")" && exec env -u FIREBIRD DISPLAY=":$display" "${command[@]}") \
    >"$work/program.out" 2>&1 &
  local pid=$! i
  RC=timeout
  for i in $(seq 600); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; RC=$?; return 0; fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

echo "=== install, run, purge"
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
  echo "round_trip: $name was installed before; purging it first"
  apt-get purge -y -q "$name" >/dev/null
fi
cp "$deb" "$work/"
chmod 644 "$work/$(basename "$deb")"
export DEBIAN_FRONTEND=noninteractive
if apt-get install -y -q -o DPkg::Lock::Timeout=600 "$work/$(basename "$deb")" >"$work/apt.log" 2>&1; then
  installed_by_us=1
  ok "apt-get install ./$(basename "$deb")"
  dpkg -L "$name" >"$work/listed"
  for file in "${expected_files[@]}"; do check "dpkg -L lists $file" listed "$file"; done
  check "man finds the page" [ "$(man -w $name)" = "/usr/share/man/man1/$name.1.gz" ]

  database=$work/db/fresh.fdb
  mkdir -p "$work/db"
  "$root/tests/firebird/make_db.sh" "$database" >/dev/null
  "$root/tests/support/xvfb.sh" start "$display" 1366x768 "$work/xvfb"
  check "the fresh database is writable before" bash -c "! fbstat -h '$database' | grep -q 'read only'"
  open_from_desktop_entry "$database"
  check "the installed program closed itself with exit code 0 (rc $RC)" [ "$RC" = 0 ]
  check "the database is read-only afterwards" is_read_only "$database"
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"

  if apt-get purge -y -q -o DPkg::Lock::Timeout=600 "$name" >>"$work/apt.log" 2>&1; then
    installed_by_us=
    ok "apt-get purge $name"
  else
    fail "apt-get purge $name"; cat "$work/apt.log"
  fi
  check "dpkg no longer knows the package" bash -c "! dpkg-query -W -f='\${Status}' $name 2>/dev/null | grep -q installed"
  leftovers=()
  while read -r path; do left_alone "$path" || leftovers+=("$path"); done <"$work/listed"
  ((${#leftovers[@]} == 0)) || printf '      left behind: %s\n' "${leftovers[@]}"
  check "nothing left after the purge" [ ${#leftovers[@]} -eq 0 ]
else
  fail "apt-get install ./$(basename "$deb")"
  cat "$work/apt.log"
fi

# ------------------------------------------------------------- the Windows zip
# The DLLs a program imports, lower case, one a line.
imports() { "$1-objdump" -p "$2" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' | tr 'A-Z' 'a-z'; }
system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll comctl32.dll shell32.dll ole32.dll "
only_system_dlls() {
  local dll rc=0
  for dll in $(imports "$1" "$2"); do
    [[ $system_dlls == *" $dll "* ]] || { echo "      imports $dll"; rc=1; }
  done
  return $rc
}
no_debug_information() { ! "$1-objdump" -h "$2" | grep -q '\.debug_'; }
# The resources as windres reads them back from the file.
resources() { "$1-windres" -i "$2" -O rc 2>/dev/null | grep -v '^  0x'; }
has() { grep -qF -- "$2" <<<"$1"; }

echo "=== $zip"
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
top=$work/zip/$name-$version-windows
check "the zip holds the read-me" [ -s "$top/README.txt" ]
check "the zip holds the licence" grep -q "^MIT License" "$top/LICENSE.txt"
IFS=. read -r major minor patch tweak <<<"$version"
four=${major:-0}.${minor:-0}.${patch:-0}.${tweak:-0}
for arch in x86_64 i686; do
  exe=$top/$arch/$name.exe
  tools=$arch-w64-mingw32
  if [[ ! -f $exe ]]; then fail "the zip holds $arch/$name.exe"; continue; fi
  ok "the zip holds $arch/$name.exe ($(stat -c %s "$exe") bytes)"
  case $arch in x86_64) format=pei-x86-64 ;; i686) format=pei-i386 ;; esac
  check "$arch: a $format program" bash -c "$tools-objdump -f '$exe' | grep -q 'file format $format'"
  check "$arch: no DLL beyond the system's" only_system_dlls "$tools" "$exe"
  check "$arch: stripped, no debug information" no_debug_information "$tools" "$exe"
  rc=$(resources "$tools" "$exe")
  check "$arch: version resource FILEVERSION ${four//./, }" has "$rc" "FILEVERSION ${four//./, }"
  check "$arch: version resource FileVersion $four" has "$rc" "VALUE \"FileVersion\", \"$four\""
  check "$arch: version resource ProductVersion $version" has "$rc" "VALUE \"ProductVersion\", \"$version\""
  check "$arch: version resource ProductName" has "$rc" 'VALUE "ProductName", "kestrum-patch"'
  check "$arch: version resource FileDescription" grep -qE 'VALUE "FileDescription", "[^"]+"' <<<"$rc"
  check "$arch: manifest resource" has "$rc" "1 24 /* RT_MANIFEST */"
  check "$arch: manifest declares system DPI awareness" has "$rc" '>system</dpiAwareness>'
  check "$arch: manifest declares DPI awareness for older systems" has "$rc" '>true</dpiAware>'
  check "$arch: manifest asks for visual styles (common controls 6)" \
    grep -qE 'name=""Microsoft.Windows.Common-Controls"" version=""6\.0\.0\.0""' <<<"$rc"
done
size=$(stat -c %s "$top/x86_64/$name.exe" 2>/dev/null || echo 0)
check "x86_64 program within the budget: $size of $budget bytes" [ "$size" -gt 0 -a "$size" -le "$budget" ]

if ((failures)); then
  echo "round_trip: $failures check(s) failed"
  exit 1
fi
echo "round_trip: all checks passed"
