#!/usr/bin/env bash
# The packages as a user receives them (scripts/package.sh builds them into
# build/packages/):
#  - the two .debs: kestrum-patch, the program without a toolkit, and
#    kestrum-patch-qt, its window module with the desktop entry, icons and
#    the file type. Their control fields, lintian, desktop-file-validate and
#    `man --warnings` on what they carry;
#  - the program's package alone, installed with apt-get and run as nobody
#    without a display: the terminal's run on a fresh database;
#  - the window's package added: the installed program started through the
#    desktop entry's Exec line on a fresh database under a private Xvfb (a
#    window drawn, closed by itself, which only success does, the database
#    read only), the file type known for a database and Kestrum.DAT, the
#    desktop entry offered for it; both purged, nothing of them left behind;
#  - the upgrade from 1.0, one package with the desktop entry and icons, to
#    the two: no file conflict, nothing of 1.0 left over, nothing after the
#    purge (1.0 is built from this repository's history; skipped where the
#    clone holds none);
#  - the Windows zip: both programs and the read-me, the x86_64 program's size
#    budget, no DLL beyond the system's, no debug information, and the version
#    resource and manifest read back from the files themselves.
# Installs to the system, so it needs root; it purges what it installed.
#   tests/packaging/round_trip.sh
# The private X server's display: KP_PACKAGE_DISPLAY (default auto: a free one).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
window_name=$name-qt
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$root/build/packages/${name}_${version}_$arch.deb
window_deb=$root/build/packages/${window_name}_${version}_$arch.deb
zip=$root/build/packages/$name-$version-windows.zip
display=${KP_PACKAGE_DISPLAY:-auto}
budget=$((512 * 1024))
# The version that moved the desktop entry and icons into the window's package.
split_version=1.1

work=$(mktemp -d)
# apt reads a local .deb as its own unprivileged user.
chmod 755 "$work"
installed_by_us=
cleanup() {
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"
  [[ -z $installed_by_us ]] || apt-get purge -y -q "$window_name" "$name" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/tests/packaging/checks.sh"

[[ -n $version ]] || { echo "round_trip: no version in debian/changelog" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || { echo "round_trip: installs a package, run it as root" >&2; exit 1; }
for file in "$deb" "$window_deb" "$zip"; do
  [[ -f $file ]] || { echo "round_trip: $file is missing (scripts/package.sh builds it)" >&2; exit 1; }
done
# The package is the system's: one package test at a time, whichever checkout
# it runs from, so that none installs or purges it under another.
exec {package_lock}>/run/lock/kestrum-patch-package-tests.lock
flock -w 1800 "$package_lock" || { echo "round_trip: another package test still holds the package" >&2; exit 1; }

# Sizes held by the icon file, as WxH: the hicolor directories the package must fill.
icon_sizes=$(icotool -l "$root/src/program/$name.ico" | sed -nE 's/.*--width=([0-9]+) --height=([0-9]+).*/\1x\2/p' | sort -u)
program_files=(/usr/bin/$name /usr/share/man/man1/$name.1.gz)
window_files=(/usr/lib/$name/modules/window-qt.so /usr/share/applications/$name.desktop
  /usr/share/mime/packages/$name.xml)
for size in $icon_sizes; do window_files+=("/usr/share/icons/hicolor/$size/apps/$name.png"); done
mime_type=application/x-firebird-database

# ------------------------------------------------------------------ the .debs
field() { dpkg-deb -f "$1" "$2"; }
contains() { [[ $1 == *"$2"* ]]; }
# Whether relation field $1 names package $2 on its own (any version, no alternative).
names_alone() { tr ',' '\n' <<<"$1" | sed -E 's/^ +//; s/ *\(.*//; s/ +$//' | grep -qx -- "$2"; }
# Packages of a toolkit, a display server's client libraries or a GPU stack.
toolkit_packages='(qt|x11|xcb|libx[a-z]|wayland|mesa|libgl|libegl|libdrm|llvm|fontconfig|gtk)'
names_no_toolkit() { ! grep -qiE "$toolkit_packages" <<<"$1"; }
needs_no_toolkit() { ! readelf -d "$1" | grep NEEDED | grep -qiE '(qt|x11|xcb|wayland)'; }
man_quiet() {
  local err
  err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || return 1
  [[ -z $err ]] || { echo "$err"; return 1; }
}

echo "=== $deb"
check "version $version from the project" [ "$(field "$deb" Version)" = "$version" ]
check "depends on libfbclient2" contains "$(field "$deb" Depends)" libfbclient2
check "recommends the in-process engine" contains "$(field "$deb" Recommends)" firebird3.0-server-core
check "suggests the window" contains "$(field "$deb" Suggests)" "$window_name"
for relation in Pre-Depends Depends Recommends; do
  check "$relation names no toolkit package: $(field "$deb" "$relation")" names_no_toolkit "$(field "$deb" "$relation")"
done
check "lintian: no error, no warning" lintian --fail-on error,warning "$deb"
dpkg-deb -x "$deb" "$work/content"
check "the program needs no toolkit library (readelf -d)" needs_no_toolkit "$work/content/usr/bin/$name"
check "man --warnings: the manual page renders without a warning" man_quiet "$work/content/usr/share/man/man1/$name.1.gz"

echo "=== $window_deb"
check "version $version from the project" [ "$(field "$window_deb" Version)" = "$version" ]
check "depends on the program of the same version" contains "$(field "$window_deb" Depends)" "$name (= $version)"
check "depends on the Qt libraries (dpkg-shlibdeps)" contains "$(field "$window_deb" Depends)" libqt6widgets6
# Qt's libraries only recommend their package of platform plugins: the
# window names it, and the Wayland plugin's, in Depends; and the packages
# that hold the plugins the window uses must come through Depends alone, as
# an install without recommends takes nothing else.
check "depends on Qt's platform plugins (qt6-qpa-plugins)" names_alone "$(field "$window_deb" Depends)" qt6-qpa-plugins
check "depends on the Wayland platform plugin" names_alone "$(field "$window_deb" Depends)" qt6-wayland
# The packages that Depends brings, recursively, without recommends (first
# alternatives and the others alike), one a line.
depends_closure() {
  local relations
  relations=$(tr ',' '\n' <<<"$1" | sed -E 's/^ +//; s/ *[|(].*//; s/ +$//' | grep -vx -- "$name")
  # shellcheck disable=SC2086  # one package name a word
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances $relations 2>/dev/null | grep -v '^[ <]' | sed 's/:.*//' | sort -u
}
window_closure=$(depends_closure "$(field "$window_deb" Depends)")
for plugin in xcb wayland-generic; do
  owner=$(dpkg -S "qt6/plugins/platforms/libq$plugin.so" 2>/dev/null | sed 's/:.*//' | head -1)
  check "the $plugin platform plugin's package (${owner:-none on this machine}) comes through Depends alone" \
    grep -qx -- "${owner:-?}" <<<"$window_closure"
done
check "breaks the program's package before $split_version" [ "$(field "$window_deb" Breaks)" = "$name (<< $split_version)" ]
check "replaces its files from before $split_version" [ "$(field "$window_deb" Replaces)" = "$name (<< $split_version)" ]
check "lintian: no error, no warning" lintian --fail-on error,warning "$window_deb"
dpkg-deb -x "$window_deb" "$work/window-content"
desktop=$work/window-content/usr/share/applications/$name.desktop
check "desktop-file-validate" desktop-file-validate "$desktop"
check "the desktop entry opens one file (%f)" grep -qx "Exec=$name %f" "$desktop"
check "the desktop entry names the file type" grep -qx "MimeType=$mime_type;" "$desktop"

# ---------------------------------------------------------- install, run, purge
not_installed() {
  local package
  for package in "$@"; do ! is_installed "$package" || return 1; done
}
listed() { grep -qx "$1" "$2"; }
# Gone, or a directory that another package still owns.
left_alone() { [[ ! -e $1 && ! -L $1 ]] || { [[ -d $1 ]] && dpkg -S "$1" >/dev/null 2>&1; }; }
# Paths of the lists given that are still there although no package owns
# them. dpkg -L names the root as "/." for a package that dpkg-deb built
# (its archive holds "./"); dpkg -S finds no owner for it.
leftovers() {
  local path
  sort -u "$@" | grep -vx '/\.' | while read -r path; do left_alone "$path" || echo "$path"; done
}
apt_install() { apt-get install -y -q -o DPkg::Lock::Timeout=600 "$@" >>"$work/apt.log" 2>&1; }
apt_purge() { apt-get purge -y -q -o DPkg::Lock::Timeout=600 "$@" >>"$work/apt.log" 2>&1; }
stage() {
  local file
  for file in "$@"; do cp "$file" "$work/" && chmod 644 "$work/$(basename "$file")"; done
}

# Starts the command line of the installed desktop entry on file $1, as a file
# manager would, and waits up to 60 s for the program to end; sets RC.
open_from_desktop_entry() {
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$name.desktop")
  read -r -a command <<<"${exec_line//%f/$1}"
  (cd "$(dirname "$1")" && exec env -u FIREBIRD -u WAYLAND_DISPLAY KESTRUM_PATCH_TRACE=1 DISPLAY=":$display" \
    "${command[@]}") >"$work/program.out" 2>"$work/program.err" &
  local pid=$!
  RC=timeout
  if poll 60 pid_ended "$pid"; then
    wait "$pid"
    RC=$?
    return 0
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

export DEBIAN_FRONTEND=noninteractive
for package in "$window_name" "$name"; do
  if is_installed "$package"; then
    echo "round_trip: $package was installed before; purging it first"
    apt_purge "$package"
  fi
done
stage "$deb" "$window_deb"
staged=$work/$(basename "$deb")
window_staged=$work/$(basename "$window_deb")
mkdir -p "$work/db"
# The engine opens the database as the user who runs the program.
chown nobody: "$work/db"

echo "=== the program alone, as nobody, without a display"
if apt_install "$staged"; then
  installed_by_us=1
  ok "apt-get install ./$(basename "$deb")"
  check "no window package came with it" not_installed "$window_name"
  dpkg -L "$name" >"$work/listed"
  for file in "${program_files[@]}"; do check "dpkg -L lists $file" listed "$file" "$work/listed"; done
  check "man finds the page" [ "$(man -w $name)" = "/usr/share/man/man1/$name.1.gz" ]
  "$root/tests/firebird/make_db.sh" "$work/db/terminal.fdb" >/dev/null && chown nobody: "$work/db/terminal.fdb"
  (cd "$work/db" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -u DISPLAY -u WAYLAND_DISPLAY -u FIREBIRD -u XDG_RUNTIME_DIR HOME=/nonexistent $name "$work/db/terminal.fdb") \
    >"$work/terminal.out" 2>"$work/terminal.err"
  rc=$?
  check "status 0 (rc $rc; $(tr '\n' ' ' <"$work/terminal.err"))" [ "$rc" = 0 ]
  check "the report on standard output" [ "$(cat "$work/terminal.out")" = "Datei: $work/db/terminal.fdb"$'\n'"Ergebnis: korrigiert" ]
  check "the database is read-only afterwards" is_read_only "$work/db/terminal.fdb"
else
  fail "apt-get install ./$(basename "$deb")"
  cat "$work/apt.log"
fi

echo "=== the window added"
if apt_install "$window_staged"; then
  installed_by_us=1
  ok "apt-get install ./$(basename "$window_deb")"
  dpkg -L "$window_name" >"$work/window-listed"
  for file in "${window_files[@]}"; do check "dpkg -L lists $file" listed "$file" "$work/window-listed"; done

  database=$work/db/fresh.fdb
  "$root/tests/firebird/make_db.sh" "$database" >/dev/null
  "$root/tests/support/xvfb.sh" start "$display" 1366x768 "$work/xvfb"
  display=$(cat "$work/xvfb/display")
  check "the fresh database is writable before" is_writable "$database"
  open_from_desktop_entry "$database"
  check "the installed program closed itself with exit code 0 (rc $RC)" [ "$RC" = 0 ]
  check "it drew a window (its trace shows the first paint)" grep -q 'trace .* first paint$' "$work/program.err"
  check "nothing on standard output, as with a window" [ ! -s "$work/program.out" ]
  check "the database is read-only afterwards" is_read_only "$database"
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"

  # What a file manager asks: the type of a database, by its name or by its
  # first page, and who opens it.
  "$root/tests/firebird/make_db.sh" "$work/db/Kestrum.DAT" >/dev/null
  cp "$work/db/Kestrum.DAT" "$work/db/no-name-suffix"
  for file in fresh.fdb Kestrum.DAT no-name-suffix; do
    check "xdg-mime: $file is $mime_type" [ "$(xdg-mime query filetype "$work/db/$file")" = "$mime_type" ]
  done
  check "xdg-mime: $name.desktop opens $mime_type" [ "$(xdg-mime query default "$mime_type")" = "$name.desktop" ]
  check "gio: $name.desktop is registered for $mime_type" bash -c "gio mime '$mime_type' | grep -q '$name.desktop'"
else
  fail "apt-get install ./$(basename "$window_deb")"
  cat "$work/apt.log"
fi

if apt_purge "$window_name" "$name"; then
  installed_by_us=
  ok "apt-get purge $window_name $name"
else
  fail "apt-get purge $window_name $name"; cat "$work/apt.log"
fi
check "dpkg no longer knows either package" not_installed "$name" "$window_name"
touch "$work/listed" "$work/window-listed"
left=$(leftovers "$work/listed" "$work/window-listed")
[[ -z $left ]] || printf '      left behind: %s\n' $left
check "nothing left after the purge" [ -z "$left" ]
check "the file type is gone from the MIME database" [ ! -e /usr/share/mime/application/x-firebird-database.xml ]

echo "=== the upgrade from 1.0, one package, to the two"
previous=$("$root/tests/packaging/previous_release.sh")
case $? in
  0)
    stage "$previous"
    if apt_install "$work/$(basename "$previous")"; then
      installed_by_us=1
      dpkg -L "$name" >"$work/previous-listed"
      check "1.0 brought the desktop entry" listed "/usr/share/applications/$name.desktop" "$work/previous-listed"
      check "apt-get install of both over 1.0: no file conflict" apt_install "$staged" "$window_staged"
      check "$name $version installed" [ "$(dpkg-query -W -f='${Version}' "$name")" = "$version" ]
      check "$window_name $version installed" [ "$(dpkg-query -W -f='${Version}' "$window_name")" = "$version" ]
      dpkg -L "$name" >"$work/listed"
      dpkg -L "$window_name" >"$work/window-listed"
      check "the desktop entry now belongs to the window's package" \
        [ "$(dpkg -S "/usr/share/applications/$name.desktop" | cut -d: -f1)" = "$window_name" ]
      left=$(leftovers "$work/previous-listed" | grep -vxF -f "$work/listed" -f "$work/window-listed")
      [[ -z $left ]] || printf '      left over from 1.0: %s\n' $left
      check "nothing of 1.0 left over that no package owns" [ -z "$left" ]
      if apt_purge "$window_name" "$name"; then installed_by_us=; fi
      left=$(leftovers "$work/previous-listed" "$work/listed" "$work/window-listed")
      [[ -z $left ]] || printf '      left behind: %s\n' $left
      check "nothing left after purging the upgraded packages" [ -z "$left" ]
    else
      fail "apt-get install of 1.0"; cat "$work/apt.log"
    fi
    ;;
  77) echo "skip  the upgrade from 1.0: this clone holds no history of it" ;;
  *) fail "building 1.0 from the history" ;;
esac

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
  check "$arch: manifest declares per-monitor DPI awareness (v2)" has "$rc" '>PerMonitorV2, PerMonitor</dpiAwareness>'
  check "$arch: manifest declares per-monitor DPI awareness for Windows 8.1" has "$rc" '>true/pm</dpiAware>'
  check "$arch: manifest declares long paths" has "$rc" '>true</longPathAware>'
  check "$arch: the console companion beside it" [ -f "$top/$arch/$name.com" ]
  check "$arch: manifest asks for visual styles (common controls 6)" \
    grep -qE 'name=""Microsoft.Windows.Common-Controls"" version=""6\.0\.0\.0""' <<<"$rc"
done
size=$(stat -c %s "$top/x86_64/$name.exe" 2>/dev/null || echo 0)
check "x86_64 program within the budget: $size of $budget bytes" [ "$size" -gt 0 -a "$size" -le "$budget" ]

finish_checks round_trip
