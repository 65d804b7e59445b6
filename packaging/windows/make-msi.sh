#!/usr/bin/env bash
# Builds the Windows Installer package of one architecture from
# kestrum-patch.wxs beside this script, with wixl and msibuild (msitools):
#   make-msi.sh <x64|x86> <version> <files folder> <output.msi>
# The folder holds kestrum-patch.exe, README.txt and LICENSE.txt, and
# kestrum-patch.com where the build has the console companion; the version is
# the project's (the top of debian/changelog, which CMakeLists.txt reads),
# passed in by cmake/packaging_win32.cmake.
# The same files, version and SOURCE_DATE_EPOCH give the same package, byte
# for byte: its dates are SOURCE_DATE_EPOCH (where it is not set, now), and
# its product and package codes are derived from what it holds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(date +%s)}

[[ $# == 4 ]] || { echo "usage: make-msi.sh <x64|x86> <version> <files folder> <output.msi>" >&2; exit 2; }
arch=$1 version=$2 files=$3 output=$4
case $arch in
  x64 | x86) ;;
  *) echo "make-msi.sh: architecture $arch: x64 or x86" >&2; exit 2 ;;
esac
# Windows Installer compares major.minor.build, each within its own range.
if ! [[ $version =~ ^([0-9]+)\.([0-9]+)(\.([0-9]+))?$ ]] ||
  ((BASH_REMATCH[1] > 255 || BASH_REMATCH[2] > 255 || ${BASH_REMATCH[4]:-0} > 65535)); then
  echo "make-msi.sh: version $version is no Windows Installer product version (major.minor[.build])" >&2
  exit 2
fi
for file in kestrum-patch.exe README.txt LICENSE.txt; do
  [[ -f $files/$file ]] || { echo "make-msi.sh: $files/$file is missing" >&2; exit 1; }
done
output=$(realpath -m "$output")

# wixl finds the files only by names relative to its working directory: it
# runs in a folder of its own that holds them under fixed names.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
installed=() programs=()
for file in kestrum-patch.exe kestrum-patch.com README.txt LICENSE.txt; do
  [[ -f $files/$file ]] || continue
  cp "$files/$file" "$stage/"
  installed+=("$stage/$file")
  [[ $file != *.txt ]] || continue
  programs+=("$stage/$file")
done
# The package holds the programs signed where a certificate is given (sign.sh).
"$here/sign.sh" "${programs[@]}"
bytes=$(stat -c %s "${installed[@]}" | awk '{ b += $1 } END { print b }')
cp "$here/../../src/program/kestrum-patch.ico" "$stage/"
# The cabinet keeps each file's time (in local time): the files get the
# package's date, read in UTC.
touch -d "@$epoch" "$stage"/*
export TZ=UTC

# Codes that must differ between packages (a product code per version, a
# package code per package) are not drawn at random but derived, as
# name-based UUIDs (RFC 9562 version 8, from SHA-256), from everything that
# makes the package: its files, the architecture and version, and the
# sources and tools that build it. Equal inputs give equal codes; any change
# gives new ones. The upgrade code stays the one in kestrum-patch.wxs.
content=$(
  cd "$stage"
  sha256sum -- * "$here/kestrum-patch.wxs" "$here/make-msi.sh" "$here/msi-summary.py" | sed "s|$here/||"
  echo "$arch $version"
  wixl --version
)
derived_code() {
  local hash
  hash=$(printf '%s\n%s' "$1" "$content" | sha256sum)
  printf '{%s-%s-8%s-%x%s-%s}' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" \
    $(((0x${hash:16:1} & 3) | 8)) "${hash:17:3}" "${hash:20:12}" | tr a-f A-F
}
product_code=$(derived_code product)
package_code=$(derived_code package)

defines=(-D "Version=$version" -D "Arch=$arch" -D Files=. -D IconFile=kestrum-patch.ico
  -D "SizeKb=$(((bytes + 1023) / 1024))" -D "ProductCode=${product_code//[\{\}]/}")
[[ ! -f $stage/kestrum-patch.com ]] || defines+=(-D Console=1)
# wixl reports what it leaves out only as a message ("unimplemented"), and
# exits 0: any word on its standard error fails the build.
(cd "$stage" && wixl -a "$arch" "${defines[@]}" -o package.msi "$here/kestrum-patch.wxs") 2>"$stage/wixl.log" || {
  cat "$stage/wixl.log" >&2; exit 1; }
if [[ -s $stage/wixl.log ]]; then
  echo "make-msi.sh: wixl said:" >&2; cat "$stage/wixl.log" >&2; exit 1
fi

# What wixl cannot write is added to its tables here, as Windows Installer
# reads them:
#  - the Event Log source's message file, REG_EXPAND_SZ ("#%"; wixl writes
#    every value that starts with "#" as a literal "##");
#  - the installation folder on the machine PATH (wixl has no Environment
#    element): "=-*" sets a system variable at install and takes back at
#    removal only what it added; "[~];" appends to the value already there;
#  - the database's code page, 1252, in which Windows Installer reads every
#    string of it (wixl leaves it neutral: the machine's own code page);
#  - the folders an administrator may name on the command line among the
#    properties that reach the installing service (wixl has no Secure):
#    without it, Windows drops them where the installation is elevated for a
#    user who is not an administrator.
printf '\r\n\r\n1252\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
(cd "$stage" && msibuild package.msi -i _ForceCodepage.idt)
secure=$(cd "$stage" && msiinfo export package.msi Property | tr -d '\r' |
  awk -F'\t' '$1 == "SecureCustomProperties" { print $2 }')
msibuild "$stage/package.msi" \
  -q "UPDATE \`Property\` SET \`Value\` = '${secure:+$secure;}INSTALLFOLDER;KESTRUMDATAFOLDER' WHERE \`Property\` = 'SecureCustomProperties'" \
  -q "INSERT INTO \`Registry\` (\`Registry\`, \`Root\`, \`Key\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('EventMessageFile', 2, 'SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\kestrum-patch', 'EventMessageFile', '#%[INSTALLFOLDER]kestrum-patch.exe', 'Registration')" \
  -q 'CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)' \
  -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('PathEntry', '=-*PATH', '[~];[INSTALLFOLDER]', 'Program')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)"
# Last, as it is what the package is known by: the summary's language, title,
# package code and dates.
"$here/msi-summary.py" "$stage/package.msi" 1031 "$package_code" Installationsdatenbank "$epoch"
# Signed where a certificate is given, as the last change to it. Moved into
# place only when complete: a failure never leaves a package that looks
# finished.
"$here/sign.sh" "$stage/package.msi"
cp "$stage/package.msi" "$output.partial"
mv -f "$output.partial" "$output"
