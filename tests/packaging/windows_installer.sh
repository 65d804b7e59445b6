#!/usr/bin/env bash
# The Windows Installer packages as an administrator uses them
# (scripts/package.sh builds them into build/packages/):
#  - both read back with msiinfo and msiextract: the architecture, the
#    project's version, the one upgrade code, the Program Files folder of
#    the architecture, 64-bit components only in the x64 one, the very files
#    of the zip's folder of that architecture, and in the x86 one the same
#    registrations, PATH entry and shortcut as in the x64 one;
#  - the x64 one under Wine, in a prefix of this test's own on a private
#    Xvfb, where another program already owns .fdb and an Event Log source:
#    `msiexec /i … /qn` puts the files in Program Files, the shortcut in the
#    Start menu, the uninstall entry, "Open with" (Applications\kestrum-patch.exe
#    and OpenWithProgids, the other program's default left alone), the Event
#    Log source and the folder on the machine PATH; the installed program,
#    with the stand-in client library in the system folder, switches a
#    database started by its bare name in a new console (PATH; the .com where
#    the package holds one: status 0), through "Open with" as Explorer starts
#    it (ShellExecuteEx with the chosen class) and through the Start-menu
#    shortcut (Kestrum.DAT in its working folder), the window closing itself,
#    which only success does;
#  - `msiexec /x … /qn`: nothing of the program's left in the prefix or the
#    registry, the other program's association and source kept, and a
#    database in the shortcut's working folder kept too;
#  - an upgrade from a package of a lower version (made here from the same
#    source) installed with the shortcut's working folder named on the
#    command line (KESTRUMDATAFOLDER): one installed copy, no file, shortcut,
#    uninstall entry or PATH entry twice, the newer files in place, the
#    shortcut still starting in the folder named; that lower version then refused
#    as a downgrade (status 1603) with nothing changed; and the removal again;
#  - the texts a person reads in German (the summary, ARPCOMMENTS, the
#    downgrade message, the shortcut's description, the programs' version
#    resource), the package's language 1031 and its code page 1252;
#  - a folder chosen at the install (INSTALLFOLDER="C:\Tools\KP\") kept:
#    the uninstall entry's InstallLocation names it, the uninstall entry's
#    own command (MsiExec.exe /X{…} /qn) removes every file and the PATH
#    entry, and an upgrade from a lower version installed there stays there;
#  - the x86 one under the same 64-bit Wine, as on 64-bit Windows: in
#    Program Files (x86), the uninstall entry and the remembered folder in the
#    32-bit registry view and not in the 64-bit one, "Open with" in the
#    32-bit view, the Event Log source and the PATH entry as for x64; removed
#    with nothing left; and a lower version installed with both folders
#    chosen, upgraded keeping them, and removed by its uninstall entry;
#  - with "wow64", the x86 one on 64-bit Windows that runs 32-bit programs,
#    in the 32-bit Windows environment of the i686 build's tests (a Wine of
#    both bitnesses, whose 32-bit side runs through qemu-i386: tests/wine32):
#    installed and removed by the 32-bit msiexec (syswow64), with the same
#    checks, and its 32-bit program, with the i686 stand-in in the 32-bit
#    system folder, switching a database started by its bare name, through
#    "Open with" and through the Start-menu shortcut.
# Needs the Windows build's stand-in client library and kp_shell_open
# (build/windows; scripts/test-all.sh builds it first), or KP_STANDIN_DLL
# and KP_SHELL_OPEN naming them; with "wow64" the i686 build's stand-in
# (build/windows-x86, or KP_STANDIN_I686_DLL) and its environment
# (build/windows-x86/wine32, made by its tests or here). Touches nothing
# outside its own directory and those build trees.
#   tests/packaging/windows_installer.sh [all|wow64]      (all by default)
# The private X server's display: KP_MSI_DISPLAY (default auto: a free one).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-all}
[[ $mode == all || $mode == wow64 ]] || { echo "usage: $0 [all|wow64]" >&2; exit 2; }
name=kestrum-patch
# debian/changelog's first line holds the version: "kestrum-patch (1.1) ...".
version=$(sed -nE '1s/^[^ ]+ \(([^)]+)\).*/\1/p' "$root/debian/changelog")

# With "wow64" the test runs again inside the 32-bit Windows environment,
# on an X server of this machine's that it reaches there; what it needs of
# this machine is checked here first.
if [[ $mode == wow64 && -z ${KP_MSI_IN_WOW64:-} ]]; then
  state=$root/build/windows-x86/wine32
  standin32=${KP_STANDIN_I686_DLL:-$root/build/windows-x86/tests/standin/client/gds32.dll}
  [[ -f $standin32 ]] || { echo "windows_installer: $standin32 is missing (build the windows-x86 preset first)" >&2; exit 1; }
  "$root/tests/wine32/environment.sh" "$state" || exit 1
  xvfb=$(mktemp -d)
  trap '"$root/tests/support/xvfb.sh" stop "$xvfb"; rm -rf "$xvfb"' EXIT
  "$root/tests/support/xvfb.sh" start "${KP_MSI_DISPLAY:-auto}" 1366x768 "$xvfb" || exit 1
  env -u KP_FIXED_LAYOUT -u WINEPREFIX KP_MSI_IN_WOW64=1 KP_WIN32_WINDOWS=wow64 KP_STANDIN_I686_DLL="$standin32" \
    DISPLAY=":$(cat "$xvfb/display")" "$root/tests/wine32/run.sh" "$state" "$0" wow64
  exit $?
fi
# Every Wine program it starts, wineboot, winepath and msiexec among them,
# with the address space that Debian's Wine can always start in.
[[ -n ${KP_FIXED_LAYOUT:-} ]] || exec "$root/tests/wine/fixed-layout.sh" "$0" "$@"
packages=$root/build/packages
msi64=$packages/$name-$version-x64.msi
msi32=$packages/$name-$version-x86.msi
zip=$packages/$name-$version-windows.zip
standin=${KP_STANDIN_DLL:-$root/build/windows/tests/standin/client/gds32.dll}
shell_open=${KP_SHELL_OPEN:-$root/build/windows/tests/wine/kp_shell_open.exe}
display=${KP_MSI_DISPLAY:-auto}
product_name="Kestrum Patch"
publisher="kestrum-patch developers"
progid=KestrumPatch.Database
# What a person reads of the packages, in German as the program's own texts.
comments="Schaltet eine Firebird-Datenbankdatei über den Dienstverwalter des lokalen Servers in den Nur-Lese-Modus."
file_description="Kestrum.dat Patch: schaltet eine Firebird-Datenbank in den Nur-Lese-Modus"
downgrade_message="Eine neuere Version von Kestrum Patch ist bereits installiert."
shortcut_description="Schaltet Kestrum.DAT im Arbeitsordner in den Nur-Lese-Modus"

[[ -n $version ]] || { echo "windows_installer: no version in debian/changelog" >&2; exit 1; }
for file in "$msi64" "$msi32" "$zip"; do
  [[ -f $file ]] || { echo "windows_installer: $file is missing (scripts/package.sh builds it)" >&2; exit 1; }
done
for file in "$standin" "$shell_open"; do
  [[ -f $file ]] || { echo "windows_installer: $file is missing (build the windows preset first)" >&2; exit 1; }
done
for tool in wine wineserver winepath msiinfo msiextract; do
  command -v "$tool" >/dev/null || { echo "windows_installer: no $tool (scripts/deps/test.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  # Ends every Wine process of the prefix, then the X server, by its pid.
  [[ ! -d $work/prefix ]] || WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  [[ $mode == wow64 ]] || "$root/tests/support/xvfb.sh" stop "$work/xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
source "$root/tests/packaging/checks.sh"
source "$root/tests/packaging/msi_and_prefix.sh"

# ------------------------------------------------------------- both, as files
upgrade_code=$(sed -nE 's/.*define UpgradeCode = "([0-9A-F-]+)".*/\1/p' "$root/packaging/windows/kestrum-patch.wxs")
if [[ $mode == all ]]; then
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
zip_top=$work/zip/$name-$version-windows
for arch in x64 x86; do
  case $arch in
    x64) msi=$msi64 template="x64;1031" folder=ProgramFiles64Folder zip_dir=x86_64 tools=x86_64-w64-mingw32 format=pei-x86-64 ;;
    x86) msi=$msi32 template="Intel;1031" folder=ProgramFilesFolder zip_dir=i686 tools=i686-w64-mingw32 format=pei-i386 ;;
  esac
  echo "=== $msi"
  check "msiinfo reads it: $(stat -c %s "$msi") bytes" readable "$msi"
  check "a package for $template" grep -qxF "Template: $template" <(msiinfo suminfo "$msi")
  check "ProductVersion $version, the project's" [ "$(property "$msi" ProductVersion)" = "$version" ]
  check "ProductName $product_name" [ "$(property "$msi" ProductName)" = "$product_name" ]
  check "Manufacturer $publisher" [ "$(property "$msi" Manufacturer)" = "$publisher" ]
  check "UpgradeCode {$upgrade_code}, the fixed one" [ "$(property "$msi" UpgradeCode)" = "{$upgrade_code}" ]
  check "per machine (ALLUSERS 1)" [ "$(property "$msi" ALLUSERS)" = 1 ]
  check "installs into $folder\\Kestrum Patch" \
    grep -qxF "INSTALLFOLDER	$folder	Kestrum Patch" <(table "$msi" Directory)
  # msidbComponentAttributes64bit: on every component of the x64 package, on none of the x86 one.
  bits=$(table "$msi" Component | awk -F'\t' '{ print int($4 / 256) % 2 }' | sort -u | tr -d '\n')
  case $arch in
    x64) check "every component 64-bit" [ "$bits" = 1 ] ;;
    x86) check "no component 64-bit" [ "$bits" = 0 ] ;;
  esac
  check "an older version removed before the install (MajorUpgrade)" \
    grep -qP '^RemoveExistingProducts\t\t1401$' <(table "$msi" InstallExecuteSequence)
  check "a newer version installed refuses it" grep -qP '^NOT WIX_DOWNGRADE_DETECTED\t' <(table "$msi" LaunchCondition)
  files=$(extract "$msi" "$arch")
  mkdir -p "$work/expected/$arch"
  cp "$zip_top/$zip_dir"/* "$zip_top/README.txt" "$zip_top/LICENSE.txt" "$work/expected/$arch/"
  check "the files of the zip's $zip_dir folder and no others: $(ls "$files" | tr '\n' ' ')" \
    same_files "$files" "$work/expected/$arch"
  check "its program is a $format program" bash -c "$tools-objdump -f '$files/$name.exe' | grep -q 'file format $format'"
  # Taken back at removal ("-"), and only what the install appended ("[~];").
  check "the machine PATH entry, taken back at removal" \
    grep -qxF "PathEntry	=-*PATH	[~];[INSTALLFOLDER]	Program" <(table "$msi" Environment)

  # German, in code page 1252.
  check "ProductLanguage 1031, German" [ "$(property "$msi" ProductLanguage)" = 1031 ]
  check "its strings in code page 1252" \
    grep -qxF "1252	_ForceCodepage" <(cd "$work" && msiinfo export "$msi" _ForceCodepage | tr -d '\r\0')
  for line in "Title: Installationsdatenbank" "Subject: $product_name $version ($arch)" \
    "Keywords: Firebird, Datenbank, Nur-Lese-Modus, Installationspaket" "Comments: $comments"; do
    check "summary: $line" grep -qxF "$line" <(msiinfo suminfo "$msi")
  done
  check "ARPCOMMENTS: $comments" [ "$(property "$msi" ARPCOMMENTS)" = "$comments" ]
  check "DowngradeErrorMessage: $downgrade_message" \
    grep -qxF "NOT WIX_DOWNGRADE_DETECTED	$downgrade_message" <(table "$msi" LaunchCondition)
  check "the shortcut's description: $shortcut_description" \
    [ "$(table "$msi" Shortcut | cut -f7)" = "$shortcut_description" ]
  for program in "$files/$name.exe" "$files/$name.com"; do
    check "${program##*/}: its version strings German (040704B0)" grep -qx '    BLOCK "040704B0"' <(resources "$program")
    check "${program##*/}: its version resource's language German (0x407)" \
      grep -qx '    VALUE "Translation", 0x407, 1200' <(resources "$program")
    check "${program##*/}: FileDescription $file_description" [ "$(version_string "$program" FileDescription)" = "$file_description" ]
    check "${program##*/}: Comments $comments" [ "$(version_string "$program" Comments)" = "$comments" ]
  done
  # The folder chosen at the install, read back on every later run from the
  # registry view that the package writes to.
  case $arch in x64) view=16 ;; x86) view=0 ;; esac
  check "the chosen folder read back from the registry (RegLocator type $((2 + view)))" \
    grep -qxF "RememberedInstallFolder	2	Software\\kestrum-patch	InstallFolder	$((2 + view))" <(table "$msi" RegLocator)
done
for t in Registry Environment Shortcut CreateFolder Upgrade AppSearch CustomAction InstallExecuteSequence InstallUISequence; do
  check "x86 and x64 write the same $t table" [ "$(table "$msi32" $t)" = "$(table "$msi64" $t)" ]
done
# A component's code stands for its resources at one place: the two
# architectures' places differ, and so must every code.
shared=$(comm -12 <(table "$msi32" Component | cut -f2 | sort) <(table "$msi64" Component | cut -f2 | sort))
check "no component code in both packages${shared:+: $shared}" [ -z "$shared" ]
fi

# ----------------------------------------------------------- x64, under Wine
prefix=$work/prefix
if [[ $mode == all ]]; then
  "$root/tests/support/xvfb.sh" start "$display" 1366x768 "$work/xvfb" || exit 1
  export DISPLAY=":$(cat "$work/xvfb/display")"
fi
export WINEPREFIX=$prefix WINEDEBUG=-all
# No Gecko or Mono (they would need the network), and no menu entries or file
# types for this machine's own desktop from the Start-menu shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "=== the prefix ($prefix)"
wineboot -i >/dev/null 2>&1 && wineserver -w
[[ -d $prefix/drive_c/windows/system32 ]] || { echo "windows_installer: wineboot made no prefix" >&2; exit 1; }

hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }
# The stand-in was asked to switch exactly this file (its start request holds the name).
standin_switched() { grep -q "^start .*$(hex "$1")" "$prefix/drive_c/data/standin.log"; }
recorded() {
  grep -qF ": $1: korrigiert" "$prefix/drive_c/data/record.log" ||
    { sed 's/^/      record: /' "$prefix/drive_c/data/record.log"; return 1; }
}
drive_c() { find "$prefix/drive_c" -path "$prefix/drive_c/data" -prune -o -print | sed "s|^$prefix/drive_c||" | sort; }

# Which package the checks expect: x64 or x86. A package writes its keys
# under HKLM\Software in the registry view of its architecture, where its
# program reads them: $view, and $other_view the other one.
expect_package() {
  case $1 in
    x64) view=64 other_view=32 ;;
    x86) view=32 other_view=64 ;;
  esac
}
expect_package x64
# Whether an uninstall entry's key lies in the view $view: the 32-bit view
# of HKLM\Software is its Wow6432Node.
in_view() {
  local key=${1,,}
  case $view in
    64) [[ $key != *'\wow6432node\'* ]] ;;
    32) [[ $key == 'hkey_local_machine\software\wow6432node\'* ]] ;;
  esac
}
# Where installed_checks expects the program: folder $1 (Windows, with its
# final backslash).
expect_folder() {
  install_dir_win=$1
  install_dir=$(winepath -u "$1" 2>/dev/null)
  install_dir=${install_dir%/}
  program_win="${install_dir_win}$name.exe"
  command_line="\"$program_win\" \"%1\""
}
expect_folder 'C:\Program Files\Kestrum Patch\'
# The Start-menu shortcut's working folder that installed_checks expects
# remembered (Windows, with its final backslash).
default_data='C:\ProgramData\Kestrum Patch\'
data_folder_win=$default_data
classes='HKLM\Software\Classes'
event_source='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\kestrum-patch'

# What the machine holds before: the stand-in client library in the system
# folder, a folder of databases, a folder for tools, and another program
# that owns .fdb and writes to the Event Log.
if [[ $mode == all ]]; then
  cp "$standin" "$prefix/drive_c/windows/system32/gds32.dll"
else
  # Where a 32-bit program finds the system folder on 64-bit Windows.
  cp "$KP_STANDIN_I686_DLL" "$prefix/drive_c/windows/syswow64/gds32.dll"
fi
mkdir -p "$prefix/drive_c/data" "$prefix/drive_c/Tools"
for db in via-path.fdb via-progid.fdb via-application.gdb; do echo "database" >"$prefix/drive_c/data/$db"; done
# In both registry views: Windows shares HKLM\Software\Classes between them,
# and Wine gives the 32-bit programs a copy of their own.
for bits in 64 32; do
  wine reg add "$classes\\.fdb" /ve /d Other.Database "/reg:$bits" /f >/dev/null 2>&1
  wine reg add "$classes\\.fdb\\OpenWithProgids" /v Other.Database /d "" "/reg:$bits" /f >/dev/null 2>&1
done
wine reg add 'HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\other-program' /v TypesSupported /t REG_DWORD /d 7 /f >/dev/null 2>&1
export KP_STANDIN_LOG='C:\data\standin.log' KESTRUM_PATCH_LOG='C:\data\record.log'
wineserver -w
path_before=$(machine_path)
drive_c >"$work/drive_c.before"

# What must hold while the package is installed.
installed_checks() {
  local msi=$1 log=$2 entries key files
  check "the package's files in $install_dir_win, and no others" same_files "$install_dir" "$(extract "$msi" current)"
  local menu
  menu=$(winepath -u "$(sed -nE 's/^Property\(S\): ProgramMenuFolder = (.*)$/\1/p' "$log" | tr -d '\r')" 2>/dev/null)
  check "the shortcut \"Kestrum Patch\" in the Start menu's programs ($menu)" [ -f "$menu/Kestrum Patch.lnk" ]
  check "one shortcut of that name in the prefix" [ "$(find "$prefix/drive_c" -name 'Kestrum Patch.lnk' | wc -l)" = 1 ]
  entries=$(uninstall_entries)
  check "one uninstall entry \"$product_name\" ($(wc -l <<<"$entries"))" [ "$(grep -c . <<<"$entries")" = 1 ]
  key=$(head -1 <<<"$entries")
  check "the uninstall entry in the $view-bit registry view: $key" in_view "$key"
  check "the uninstall entry is the package's product $(property "$msi" ProductCode)" \
    [ "${key##*\\}" = "$(property "$msi" ProductCode)" ]
  check "the uninstall entry's version $version" [ "$(reg_value "$key" DisplayVersion)" = "REG_SZ	$version" ]
  check "the uninstall entry's publisher" [ "$(reg_value "$key" Publisher)" = "REG_SZ	$publisher" ]
  files=$(find "$install_dir" -type f -printf '%s\n' | awk '{ b += $1 } END { print int((b + 1023) / 1024) }')
  check "the uninstall entry's size: $files kB" [ "$(reg_value "$key" Size)" = "REG_SZ	$files" ]
  check "the uninstall entry removes it with msiexec /X" grep -q 'MsiExec.exe /X{' <(reg_value "$key" UninstallString)
  check "the uninstall entry's InstallLocation: $install_dir_win" \
    [ "$(reg_value "$key" InstallLocation)" = "REG_SZ	$install_dir_win" ]
  check "the folder remembered for later runs, in the $view-bit view" \
    [ "$(reg_value 'HKLM\Software\kestrum-patch' InstallFolder $view)" = "REG_SZ	$install_dir_win" ]
  check "and not in the $other_view-bit view" [ -z "$(reg_value 'HKLM\Software\kestrum-patch' InstallFolder $other_view)" ]
  check "the shortcut's working folder remembered, in the $view-bit view: $data_folder_win" \
    [ "$(reg_value 'HKLM\Software\kestrum-patch' DataFolder $view)" = "REG_SZ	$data_folder_win" ]
  # "Open with", as the $view-bit view shows it (Windows shows the same
  # keys in the other view; Wine does not).
  check "Applications\\$name.exe opens a file with the installed program" \
    [ "$(reg_value "$classes\\Applications\\$name.exe\\shell\\open\\command" "" $view)" = "REG_SZ	$command_line" ]
  for ext in .fdb .gdb; do
    check "Applications\\$name.exe lists $ext among its SupportedTypes" \
      [ "$(reg_value "$classes\\Applications\\$name.exe\\SupportedTypes" $ext $view)" = "REG_SZ	" ]
    check "$ext offers $progid (OpenWithProgids)" [ -n "$(reg_value "$classes\\$ext\\OpenWithProgids" $progid $view)" ]
  done
  check "$progid opens a file with the installed program" \
    [ "$(reg_value "$classes\\$progid\\shell\\open\\command" "" $view)" = "REG_SZ	$command_line" ]
  check ".fdb still belongs to the program that owned it" \
    [ "$(reg_value "$classes\\.fdb" "" $view)" = "REG_SZ	Other.Database" ]
  check ".fdb still offers the other program" [ -n "$(reg_value "$classes\\.fdb\\OpenWithProgids" Other.Database $view)" ]
  check ".gdb taken by no one as its default" [ -z "$(reg_value "$classes\\.gdb" "" $view)" ]
  check "Event Log source: EventMessageFile, REG_EXPAND_SZ, the installed program" \
    [ "$(reg_value "$event_source" EventMessageFile)" = "REG_EXPAND_SZ	$program_win" ]
  check "Event Log source: TypesSupported 7" [ "$(reg_value "$event_source" TypesSupported)" = "REG_DWORD	0x7" ]
  check "the machine PATH: what it held, and the installation folder once at its end" \
    [ "$(path_entries "$(machine_path)")" = "$(path_entries "$path_before"; echo "$install_dir_win")" ]
}

# What must hold once the package is gone: nothing of the program's, nothing
# of anyone else's taken. $1: the shortcut's working folder (Windows), then
# the product codes the test installed.
removed_checks() {
  local data_dir codes=("${@:2}") code patterns=(-e kestrum -e "{$upgrade_code}" -e "$(squash "$upgrade_code")") left
  data_dir=$(winepath -u "$1" 2>/dev/null)
  check "the database in the shortcut's working folder kept" [ -f "$data_dir/Kestrum.DAT" ]
  check "and nothing else in that folder" [ "$(ls -A "$data_dir" 2>/dev/null)" = Kestrum.DAT ]
  rm -rf "$data_dir"
  check "no uninstall entry" [ -z "$(uninstall_entries)" ]
  check "the machine PATH as before" [ "$(path_entries "$(machine_path)")" = "$(path_entries "$path_before")" ]
  check ".fdb still belongs to the program that owned it" \
    [ "$(reg_value "$classes\\.fdb" "" $view)" = "REG_SZ	Other.Database" ]
  check ".fdb still offers the other program" [ -n "$(reg_value "$classes\\.fdb\\OpenWithProgids" Other.Database $view)" ]
  check "the other program's Event Log source kept" \
    reg_key 'HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\other-program'
  # The registry is read from the prefix's files, which the server writes out as it ends.
  wineserver -w
  for code in "${codes[@]}"; do [[ -z $code ]] || patterns+=(-e "$code" -e "$(squash "$code")"); done
  left=$(grep -i -F "${patterns[@]}" "$prefix"/*.reg)
  [[ -z $left ]] || printf '      left in the registry: %s\n' "$left"
  check "nothing in the registry names the program, its products or its upgrade code" [ -z "$left" ]
  # Windows Installer's own folder for the packages it caches may stay, empty.
  left=$(diff "$work/drive_c.before" <(drive_c | grep -vx '/windows/Installer') | grep '^[<>]')
  [[ -z $left ]] || printf '      %s\n' "$left"
  check "no file or folder in the prefix that was not there before" [ -z "$left" ]
}

# Each run of the program gets the stand-in's log and the record line's log afresh.
fresh_logs() { rm -f "$prefix/drive_c/data/standin.log" "$prefix/drive_c/data/record.log"; }
# Starts the installed program as Explorer does; sets RC to its exit status.
shell_open() {
  fresh_logs
  RC=$(status_of "$(winpath "$shell_open")" "$@" "$name.exe")
}
# Starts the Start-menu shortcut as Explorer does, with a database in its
# working folder $1 (Windows); the shortcut's folder is read from the log of
# the install ($LOG).
start_shortcut() {
  local folder menu
  folder=$(winepath -u "$1" 2>/dev/null)
  check "the shortcut's working folder $1 is there" [ -d "$folder" ]
  echo "database" >"$folder/Kestrum.DAT"
  menu=$(sed -nE 's/^Property\(S\): ProgramMenuFolder = (.*)$/\1/p' "$LOG" | tr -d '\r')
  shell_open "${menu}Kestrum Patch.lnk" -
  check "the Start-menu shortcut: closed itself, status 0 ($RC)" [ "$RC" = 0 ]
  check "it switched Kestrum.DAT in its working folder" standin_switched "$1Kestrum.DAT"
  check "the record line says korrigiert" recorded Kestrum.DAT
}

# The installed program, started as a user starts it: by its bare name in a
# new console, through "Open with" as Explorer starts it, and through the
# Start-menu shortcut.
program_runs() {
  echo "=== the installed program"
  # Wine's working directory is the Unix one: C:\data.
  fresh_logs
  status=$(cd "$prefix/drive_c/data" && status_of "$name" via-path.fdb)
  check "started by its bare name in a new console, it ended with status 0 ($status)" [ "$status" = 0 ]
  check "the stand-in in the system folder was asked to switch C:\\data\\via-path.fdb" standin_switched 'C:\data\via-path.fdb'
  check "the record line says korrigiert" recorded via-path.fdb
  for open in "via-progid.fdb $progid" "via-application.gdb Applications\\$name.exe"; do
    read -r file class <<<"$open"
    shell_open "C:\\data\\$file" "$class"
    check "\"Open with\" through $class: closed itself, status 0 ($RC)" [ "$RC" = 0 ]
    check "it switched C:\\data\\$file" standin_switched "C:\\data\\$file"
    check "the record line says korrigiert" recorded "C:\\data\\$file"
  done
  start_shortcut 'C:\ProgramData\Kestrum Patch\'
}

if [[ $mode == wow64 ]]; then
  # ------------------------------------- x86 on 64-bit Windows, 32-bit throughout
  # The 32-bit msiexec installs and removes it, and its program runs.
  msiexec=C:\\windows\\syswow64\\msiexec.exe
  expect_package x86
  expect_folder 'C:\Program Files (x86)\Kestrum Patch\'
  echo "=== the 32-bit msiexec /i $(basename "$msi32") /qn"
  msiexec_qn /i "$(winpath "$msi32")"
  check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
  installed_checks "$msi32" "$LOG"
  check "nothing in Program Files" [ ! -e "$prefix/drive_c/Program Files/Kestrum Patch" ]
  check "its program is the 32-bit one (machine 014c)" [ "$(pe_machine "$install_dir/$name.exe")" = 014c ]
  program_runs
  echo "=== the 32-bit msiexec /x $(basename "$msi32") /qn"
  msiexec_qn /x "$(winpath "$msi32")"
  check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
  removed_checks "$default_data" "$(property "$msi32" ProductCode)"
  finish_checks windows_installer
fi

echo "=== msiexec /i $(basename "$msi64") /qn"
msiexec_qn /i "$(winpath "$msi64")"
check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
installed_checks "$msi64" "$LOG"
program_runs

echo "=== msiexec /x $(basename "$msi64") /qn"
msiexec_qn /x "$(winpath "$msi64")"
check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
removed_checks 'C:\ProgramData\Kestrum Patch\' "$(property "$msi64" ProductCode)"

# ----------------------------------------------------- the upgrade and back
IFS=. read -r major minor build <<<"$version"
if ((${build:-0} > 0)); then
  lower=$major.$minor.$((build - 1))
elif ((minor > 0)); then
  lower=$major.$((minor - 1))
else
  lower=$((major - 1)).0
fi
echo "=== the upgrade from $lower"
# The lower version's package of architecture $1 from package $2: the same
# files but for a read-me of its own, so that the one in place afterwards
# tells which version put it there. Sets OLDER to its file.
make_older() {
  local files
  files=$(extract "$2" "older-$1")
  printf 'kestrum-patch %s for Windows\r\n' "$lower" >"$files/README.txt"
  OLDER=$work/$name-$lower-$1.msi
  check "make-msi.sh builds $lower for $1" "$root/packaging/windows/make-msi.sh" "$1" "$lower" "$files" "$OLDER"
}
make_older x64 "$msi64"
older=$OLDER
# This time with the shortcut's working folder named, as an administrator
# names the folder the databases lie in; the upgrade keeps it unasked.
mkdir -p "$prefix/drive_c/data/Kestrum"
data_folder_win='C:\data\Kestrum\'
msiexec_qn /i "$(winpath "$older")" "KESTRUMDATAFOLDER=$data_folder_win"
check "$lower installed: status 0 ($STATUS)" [ "$STATUS" = 0 ]
check "$lower's uninstall entry" [ "$(reg_value "$(uninstall_entries | head -1)" DisplayVersion)" = "REG_SZ	$lower" ]
msiexec_qn /i "$(winpath "$msi64")"
check "$version over it: status 0 ($STATUS)" [ "$STATUS" = 0 ]
installed_checks "$msi64" "$LOG"
start_shortcut 'C:\data\Kestrum\'
registered=$(wine reg query "$classes\\Installer\\UpgradeCodes\\$(squash "$upgrade_code")" 2>/dev/null | tr -d '\r' | grep -c '^    ')
check "one product registered under the upgrade code ($registered)" [ "$registered" = 1 ]
msiexec_qn /i "$(winpath "$older")"
check "$lower over $version refused as a downgrade: status 1603 ($STATUS)" [ "$STATUS" = 1603 ]
check "$version still the one installed" [ "$(reg_value "$(uninstall_entries | head -1)" DisplayVersion)" = "REG_SZ	$version" ]
check "its read-me still in place" cmp -s "$install_dir/README.txt" "$work/expected/x64/README.txt"
msiexec_qn /x "$(winpath "$msi64")"
check "msiexec /x: status 0 ($STATUS)" [ "$STATUS" = 0 ]
removed_checks 'C:\data\Kestrum\' "$(property "$msi64" ProductCode)" "$(property "$older" ProductCode)"
data_folder_win=$default_data

# ------------------------------------------- a folder of one's own choice
# Runs the removal that the uninstall entry itself names (what Apps runs),
# silently; sets STATUS and LOG.
uninstall_entry_qn() {
  local command
  read -ra command <<<"$(reg_value "$(uninstall_entries | head -1)" UninstallString | cut -f2)"
  runs=$((runs + 1))
  LOG=$work/msiexec-$runs.log
  STATUS=$(status_of "${command[@]}" /qn /l*v "$(winpath "$LOG")")
}
chosen='C:\Tools\KP\'
for from in "$version" "$lower"; do
  if [[ $from == "$version" ]]; then
    echo "=== msiexec /i $(basename "$msi64") /qn INSTALLFOLDER=$chosen, removed by the uninstall entry"
    msiexec_qn /i "$(winpath "$msi64")" "INSTALLFOLDER=$chosen"
    check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
  else
    echo "=== $lower installed with INSTALLFOLDER=$chosen, upgraded to $version without it"
    msiexec_qn /i "$(winpath "$older")" "INSTALLFOLDER=$chosen"
    check "$lower installed: status 0 ($STATUS)" [ "$STATUS" = 0 ]
    msiexec_qn /i "$(winpath "$msi64")"
    check "$version over it: status 0 ($STATUS)" [ "$STATUS" = 0 ]
    check "the newer read-me in place" cmp -s "$prefix/drive_c/Tools/KP/README.txt" "$work/expected/x64/README.txt"
  fi
  expect_folder "$chosen"
  installed_checks "$msi64" "$LOG"
  check "nothing in Program Files" [ ! -e "$prefix/drive_c/Program Files/Kestrum Patch" ]
  # A database in the shortcut's working folder, which the removal keeps.
  echo "database" >"$(winepath -u "$default_data" 2>/dev/null)/Kestrum.DAT"
  uninstall_entry_qn
  check "the uninstall entry's own command, /qn: status 0 ($STATUS)" [ "$STATUS" = 0 ]
  removed_checks "$default_data" "$(property "$msi64" ProductCode)" "$(property "$older" ProductCode)"
done

# ----------------------------------------------------- x86, under the same Wine
# What 64-bit Windows does with the x86 package when the 64-bit msiexec
# installs it. This Wine has no 32-bit side, so the package's program does
# not start here: "wow64" installs it with the 32-bit msiexec and runs it.
expect_package x86
expect_folder 'C:\Program Files (x86)\Kestrum Patch\'
echo "=== msiexec /i $(basename "$msi32") /qn"
msiexec_qn /i "$(winpath "$msi32")"
check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
installed_checks "$msi32" "$LOG"
check "nothing in Program Files" [ ! -e "$prefix/drive_c/Program Files/Kestrum Patch" ]
echo "database" >"$(winepath -u "$default_data" 2>/dev/null)/Kestrum.DAT"
echo "=== msiexec /x $(basename "$msi32") /qn"
msiexec_qn /x "$(winpath "$msi32")"
check "status 0 ($STATUS)" [ "$STATUS" = 0 ]
removed_checks "$default_data" "$(property "$msi32" ProductCode)"

echo "=== $lower for x86 installed with INSTALLFOLDER=$chosen and KESTRUMDATAFOLDER, upgraded to $version without them"
make_older x86 "$msi32"
mkdir -p "$prefix/drive_c/data/Kestrum"
data_folder_win='C:\data\Kestrum\'
msiexec_qn /i "$(winpath "$OLDER")" "INSTALLFOLDER=$chosen" "KESTRUMDATAFOLDER=$data_folder_win"
check "$lower installed: status 0 ($STATUS)" [ "$STATUS" = 0 ]
msiexec_qn /i "$(winpath "$msi32")"
check "$version over it: status 0 ($STATUS)" [ "$STATUS" = 0 ]
expect_folder "$chosen"
installed_checks "$msi32" "$LOG"
check "the newer read-me in place" cmp -s "$prefix/drive_c/Tools/KP/README.txt" "$work/expected/x86/README.txt"
check "nothing in Program Files (x86)" [ ! -e "$prefix/drive_c/Program Files (x86)/Kestrum Patch" ]
echo "database" >"$prefix/drive_c/data/Kestrum/Kestrum.DAT"
uninstall_entry_qn
check "the uninstall entry's own command, /qn: status 0 ($STATUS)" [ "$STATUS" = 0 ]
removed_checks "$data_folder_win" "$(property "$msi32" ProductCode)" "$(property "$OLDER" ProductCode)"

finish_checks windows_installer
