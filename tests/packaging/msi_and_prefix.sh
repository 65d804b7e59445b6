# shellcheck shell=bash
# Reading Windows Installer packages and a Wine prefix, for
# windows_installer.sh: an MSI's tables, properties and files (msitools), a
# program's version resource (windres), and a prefix's registry, statuses
# and msiexec runs (wine). Sourced once $work (a folder of the test's own),
# $name and $product_name are set; the Wine part once WINEPREFIX is the
# test's prefix.

# ------------------------------------------------------------- packages
# msiinfo writes a table's streams into the working directory: it runs in one of ours.
table() { (cd "$work" && msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r' | sort); }
readable() { msiinfo tables "$1" >/dev/null && msiinfo suminfo "$1" >/dev/null; }
property() { table "$1" Property | awk -F'\t' -v p="$2" '$1 == p { print $2 }'; }
# Extracts a package's files under $work/extract/<name>; prints the folder
# that holds them (msiextract names the Program Files folder of x86 only).
extract() {
  rm -rf "$work/extract/$2"
  mkdir -p "$work/extract/$2"
  (cd "$work/extract/$2" && msiextract "$1" >/dev/null) || return 1
  dirname "$(find "$work/extract/$2" -name "$name.exe" | head -1)"
}
same_files() {
  local a=$1 b=$2 file rc=0
  [[ $(cd "$a" && find . -type f | sort) == $(cd "$b" && find . -type f | sort) ]] ||
    { echo "      $(diff <(cd "$a" && find . -type f | sort) <(cd "$b" && find . -type f | sort) | tr '\n' ' ')"; return 1; }
  while read -r file; do cmp -s "$a/$file" "$b/$file" || { echo "      $file differs"; rc=1; }; done < <(cd "$a" && find . -type f)
  return $rc
}
# A program's resources as windres reads them back, and one string of its
# version resource (windres's octal escapes are UTF-16 code units, in
# German all below 256).
resources() { x86_64-w64-mingw32-windres -i "$1" -O rc 2>/dev/null | tr -d '\r'; }
version_string() {
  printf '%b' "$(resources "$1" | sed -nE "s/^ *VALUE \"$2\", L?\"(.*)\"$/\1/p")" | iconv -f LATIN1 -t UTF-8
}

# A Windows program's machine as its PE header names it, in hex: 014c for
# i386, 8664 for x86_64.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

# ------------------------------------------------------------- a Wine prefix
winpath() { winepath -w "$1" 2>/dev/null; }
# The program's exit status and the MSI's statuses (1603 and up) do not fit a
# Unix exit status: a console prints it.
status_of() {
  [[ -f $work/status.bat ]] || printf '@%%*\r\n@echo status %%ERRORLEVEL%%\r\n' >"$work/status.bat"
  wine cmd /c "$(winpath "$work/status.bat")" "$@" 2>/dev/null | tr -d '\r' | sed -n 's/^status //p'
}
# Runs msiexec silently with a log of its own; sets STATUS and LOG.
runs=0
msiexec_qn() {
  runs=$((runs + 1))
  LOG=$work/msiexec-$runs.log
  STATUS=$(status_of "${msiexec:-msiexec}" "$@" /qn /l*v "$(winpath "$LOG")")
}
# "<type>\t<data>" of a value ("" for the default value), nothing where there
# is none; as a program of bitness $3 sees it (32 or 64, the default), which
# for keys under HKLM\Software on 64-bit Windows is a view of its own.
reg_value() {
  local which=(/v "$2")
  [[ -n $2 ]] || which=(/ve)
  wine reg query "$1" "${which[@]}" "/reg:${3:-64}" 2>/dev/null | tr -d '\r' |
    grep -vx '    (Default)    REG_SZ    (value not set)' | sed -nE 's/^    .*    (REG_[A-Z_]+)    ?(.*)$/\1\t\2/p'
}
reg_key() { wine reg query "$1" >/dev/null 2>&1; }
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
machine_path() { reg_value "$environment" PATH | cut -f2; }
path_entries() { tr ';' '\n' <<<"$1" | grep -v '^$'; }
# The keys of the uninstall entries named "Kestrum Patch", in either registry
# view, as a 64-bit program names them (the 32-bit view under Wow6432Node):
# where Wine has a 32-bit side, `wine reg` may be the 32-bit reg, which alone
# would see its own view under both names.
uninstall_entries() {
  local view
  for view in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
    wine reg query "$view" /s /reg:64 2>/dev/null | tr -d '\r' |
      awk -v want="$product_name" '/^HKEY_/ { key = $0 } $1 == "DisplayName" && substr($0, index($0, "REG_SZ") + 10) == want { print key }'
  done
}
# A product or upgrade code as the registry keeps it in Installer's keys.
squash() {
  local g=${1//[\{\}-]/} out i
  out=$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}")
  for i in 16 18 20 22 24 26 28 30; do out+=${g:i+1:1}${g:i:1}; done
  echo "$out"
}
