#!/usr/bin/env bash
# Packages that anyone can check against the source, and sign:
#  - rebuilt, the same bytes: the five packages of build/packages (the two
#    .debs, the zip, the two MSIs) and the two -dbgsym packages
#    (scripts/package.sh at HEAD, nothing changed) and those that a clone of
#    HEAD builds afterwards, from nothing, in another folder, on another
#    filesystem (a tmpfs of this test's own, in a mount namespace of its own),
#    as another user (nobody, where this runs as root), have the same
#    SHA-256; where they differ, diffoscope says why. Where build/packages is
#    not of HEAD as committed (SOURCE_COMMIT), a first clone in /var/tmp
#    builds them too. The .buildinfo and .changes record each build's own time
#    and machine, and are not compared;
#  - without a certificate nothing is signed (no signature in a program of
#    the zip or the MSIs, nor in an MSI), and package.sh says so once;
#  - with a certificate of a throwaway CA (openssl), the same clone signs:
#    both programs of each architecture in the zip and in its MSI, and both
#    MSIs, each verified by osslsigncode against that CA, with SHA-256 and
#    the product's name and address, and no time stamp where no server is
#    named; a signed program or MSI changed afterwards fails the check; a
#    time-stamping server named is asked;
#  - then unsigned again, the same packages as the first time: signing
#    leaves nothing behind in the build trees.
#   tests/packaging/reproducible.sh
# Takes about one package build (two where build/packages is not of HEAD).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# The whole test runs in a mount namespace of its own, where the second
# clone's tmpfs is mounted: it goes when the test ends, however it ends.
# An ordinary user gets one through a user namespace, in which it is root.
if [[ -z ${KP_REPRODUCIBLE_USER:-} ]]; then
  if [[ $(id -u) == 0 ]]; then
    KP_REPRODUCIBLE_USER=root exec unshare --mount --propagation private -- "$0" "$@"
  fi
  KP_REPRODUCIBLE_USER=$(id -un) exec unshare --user --map-root-user --mount --propagation private -- "$0" "$@"
fi
source "$root/tests/packaging/checks.sh"
unset SOURCE_DATE_EPOCH KP_SIGN_PKCS12 KP_SIGN_PASSWORD_FILE KP_SIGN_TIMESTAMP_URL
for tool in git osslsigncode openssl diffoscope msiextract; do
  command -v "$tool" >/dev/null || { echo "reproducible: no $tool (scripts/deps/package.sh installs it)" >&2; exit 1; }
done
head=$(git -C "$root" rev-parse HEAD) || exit 1
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
# The five packages, then the debug symbols of the two .debs.
packages=(kestrum-patch_"$version"_"$arch".deb kestrum-patch-qt_"$version"_"$arch".deb
  kestrum-patch-"$version"-windows.zip kestrum-patch-"$version"-x64.msi kestrum-patch-"$version"-x86.msi
  kestrum-patch-dbgsym_"$version"_"$arch".deb kestrum-patch-qt-dbgsym_"$version"_"$arch".deb)
debs=("${packages[0]}" "${packages[1]}" "${packages[5]}" "${packages[6]}")

work=$(mktemp -d)
first_clone=
trap 'umount "$work/second" 2>/dev/null; rm -rf "$work" $first_clone' EXIT
chmod 755 "$work"
# The clone's builds run as nobody where this runs as root: the user, their
# home and their umask are no part of a package.
as_builder=()
if [[ $KP_REPRODUCIBLE_USER == root ]]; then
  as_builder=(runuser -u nobody --)
  mkdir -p "$work/home" && chown nobody "$work/home"
else
  mkdir -p "$work/home"
fi

# Clones HEAD into $1 (its history, so that package.sh finds the commit's
# date), owned by whoever builds there.
clone() {
  git clone -q --no-hardlinks "$root" "$1" && git -C "$1" checkout -q "$head" || return 1
  [[ -z ${as_builder[*]} ]] || chown -R nobody "$1"
}
# Runs scripts/package.sh in clone $1 with the rest of the arguments as its
# environment; its output in $1.log.
package_in() {
  local dir=$1
  shift
  (cd "$dir" && umask 077 && "${as_builder[@]}" env HOME="$work/home" "$@" scripts/package.sh -DKP_WERROR=ON) \
    >"$dir.log" 2>&1 || { tail -20 "$dir.log" | sed 's/^/      /'; return 1; }
}
# Whether the packages in folders $1 and $2 are the same; diffoscope tells
# why where one is not.
same_packages() {
  local file rc=0
  for file in "${packages[@]}"; do
    if [[ ! -f $1/$file || ! -f $2/$file ]]; then
      echo "      $file: missing"; rc=1
    elif ! cmp -s "$1/$file" "$2/$file"; then
      echo "      $file differs; diffoscope:"
      timeout 900 diffoscope --no-progress --text - "$1/$file" "$2/$file" 2>&1 | head -150 | sed 's/^/        /'
      rc=1
    fi
  done
  return $rc
}
sums() { (cd "$1" && sha256sum "${packages[@]}" 2>/dev/null | sed 's/^/      /'); }

# ----------------------------------------------------------- built twice
first=$root/build/packages
if [[ $(cat "$first/SOURCE_COMMIT" 2>/dev/null) != "$head" ]]; then
  echo "=== build/packages is not of $head as committed: a first clone builds it"
  # In /var/tmp, which lies on a disk where /tmp may be a tmpfs.
  first_clone=$(mktemp -d -p /var/tmp kestrum-patch-rebuild.XXXXXX) && chmod 755 "$first_clone" || exit 1
  clone "$first_clone/kestrum-patch" || exit 1
  check "the first clone builds its packages" package_in "$first_clone/kestrum-patch"
  first=$first_clone/kestrum-patch/build/packages
fi
# The second clone on a filesystem of another kind than the first build's:
# it lists a folder's entries in another order, and gives files other blocks.
mkdir -p "$work/second"
mount -t tmpfs -o mode=755 kestrum-patch-rebuild "$work/second" || { echo "reproducible: cannot mount a tmpfs" >&2; exit 1; }
second=$work/second/clone/of/kestrum-patch
filesystems="$(stat -f -c %T "$first") and $(stat -f -c %T "$work/second")"
echo "=== a clone of $head in $second, ${as_builder[*]:+as nobody, }from nothing"
check "the two builds lie on filesystems of two kinds ($filesystems)" \
  [ "$(stat -f -c %T "$first")" != "$(stat -f -c %T "$work/second")" ]
clone "$second" || exit 1
check "the clone builds its packages" package_in "$second"
sums "$first"
check "the same five packages and the two -dbgsym packages, byte for byte" same_packages "$first" "$second/build/packages"
# A build's SHA256SUMS name its .buildinfo and .changes too, which hold for
# that build alone.
check "the clone's SHA256SUMS hold for the first build's packages" bash -c \
  "cd '$first' && grep -vE '\.(buildinfo|changes)\$' '$second/build/packages/SHA256SUMS' | sha256sum --quiet --strict -c"

# ------------------------------------------------------ nothing signed
unsigned=$work/unsigned
mkdir -p "$unsigned"
cp "${packages[@]/#/$second/build/packages/}" "$unsigned/"
said=$(grep -c 'nothing is signed' "$second.log")
check "package.sh said once that nothing is signed ($said)" [ "$said" = 1 ]
# Extracts zip $1 and MSIs $2 and $3 under folder $4.
unpack() {
  mkdir -p "$4/zip" "$4/x64" "$4/x86"
  (cd "$4/zip" && cmake -E tar xf "$1") && (cd "$4/x64" && msiextract "$2" >/dev/null) &&
    (cd "$4/x86" && msiextract "$3" >/dev/null)
}
unpack "$unsigned/${packages[2]}" "$unsigned/${packages[3]}" "$unsigned/${packages[4]}" "$unsigned/files" ||
  fail "the unsigned packages unpack"
programs() { find "$1" -name 'kestrum-patch.exe' -o -name 'kestrum-patch.com' | sort; }
# A PE file's certificate table (data directory entry 4) is empty where it
# holds no signature.
no_signature() { x86_64-w64-mingw32-objdump -p "$1" | grep -E '^Entry 4 0+ 0+ Security Directory' >/dev/null; }
found=0
while read -r program; do
  found=$((found + 1))
  check "no signature in ${program#"$unsigned/files/"}" no_signature "$program"
done < <(programs "$unsigned/files")
check "the zip and the MSIs hold 8 programs ($found)" [ "$found" = 8 ]
for msi in "${packages[3]}" "${packages[4]}"; do
  rm -f "$work/signature.der"
  check "no signature in $msi" bash -c "! osslsigncode extract-signature -in '$unsigned/$msi' -out '$work/signature.der' >/dev/null 2>&1"
done

# --------------------------------------------------------------- signed
echo "=== signed with a certificate of a throwaway CA"
ca=$work/ca
mkdir -p "$ca"
(
  cd "$ca" || exit 1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=kestrum-patch test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    -keyout ca.key -out ca.pem &&
    openssl req -newkey rsa:2048 -nodes -subj "/CN=kestrum-patch test signer" -keyout signer.key -out signer.csr &&
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signer.ext &&
    openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext \
      -out signer.pem &&
    printf 'throwaway-%s\n' "$RANDOM$RANDOM" >password &&
    openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout file:password -out signer.p12
) >"$ca.log" 2>&1 || { cat "$ca.log"; fail "openssl makes the CA and the certificate"; }
chmod -R a+rX "$ca"
signing=(KP_SIGN_PKCS12="$ca/signer.p12" KP_SIGN_PASSWORD_FILE="$ca/password")
check "the clone builds its packages signed" package_in "$second" "${signing[@]}"
said=$(grep -c '^signing: ' "$second.log")
check "package.sh said once that it signs ($said)" [ "$said" = 1 ]
signed=$work/signed
mkdir -p "$signed"
cp "${packages[@]/#/$second/build/packages/}" "$signed/"
same_debs() {
  local deb
  for deb in "${debs[@]}"; do cmp -s "$signed/$deb" "$unsigned/$deb" || return 1; done
}
check "the Debian packages as unsigned" same_debs
unpack "$signed/${packages[2]}" "$signed/${packages[3]}" "$signed/${packages[4]}" "$signed/files" ||
  fail "the signed packages unpack"
# osslsigncode's verdict on file $1 against the CA; its report in $work/verified.
verifies() { osslsigncode verify -CAfile "$ca/ca.pem" -in "$1" >"$work/verified" 2>&1; }
signed_as_product() {
  if verifies "$1" && grep -qE 'Message digest algorithm *: *SHA256$' "$work/verified" &&
    grep -qE 'Text description: Kestrum Patch$' "$work/verified" &&
    grep -qE 'URL description: https://kestrum-patch\.invalid/$' "$work/verified"; then
    return 0
  fi
  sed 's/^/      /' "$work/verified"
  return 1
}
untimestamped() { grep -qF 'Timestamp is not available' "$work/verified"; }
found=0
while read -r program; do
  found=$((found + 1))
  check "${program#"$signed/files/"}: signed, SHA-256, the product's name and address" signed_as_product "$program"
done < <(programs "$signed/files")
check "the zip and the MSIs hold 8 signed programs ($found)" [ "$found" = 8 ]
for msi in "${packages[3]}" "${packages[4]}"; do
  check "$msi: signed, SHA-256, the product's name and address" signed_as_product "$signed/$msi"
  check "$msi: no time stamp, as no server is named" untimestamped
done

# A copy of file $1 with the byte at offset $2 changed; the file's structure
# stays intact, and the copy is still signed.
changed_copy() {
  local byte
  cp "$1" "$work/changed"
  byte=$(od -An -tu1 -j "$2" -N 1 "$1")
  printf "\\$(printf %03o $((byte ^ 1)))" | dd of="$work/changed" bs=1 seek="$2" conv=notrunc status=none
}
# Still signed, and refused: the signature no longer matches.
refused() {
  rm -f "$work/signature.der"
  osslsigncode extract-signature -in "$1" -out "$work/signature.der" >/dev/null 2>&1 &&
    ! osslsigncode verify -CAfile "$ca/ca.pem" -in "$1" >/dev/null 2>&1
}
# In a program, a byte a third into it: in its sections, which the signature
# covers; in an MSI, a letter of a text in its string pool.
x64_exe=$(programs "$signed/files/zip" | grep '/x86_64/kestrum-patch.exe$')
changed_copy "$x64_exe" $(($(stat -c %s "$x64_exe") / 3))
check "the x86_64 program, one byte changed after signing, fails the check" refused "$work/changed"
offset=$(grep -boaF 'Nur-Lese-Modus' "$signed/${packages[3]}" | head -1 | cut -d: -f1)
check "the x64 MSI holds a text to change" [ -n "$offset" ]
changed_copy "$signed/${packages[3]}" "${offset:-0}"
check "the x64 MSI, one byte changed after signing, fails the check" refused "$work/changed"
# A time-stamping server named is asked: one that refuses fails the signing.
cp "$(programs "$unsigned/files/zip" | head -1)" "$work/stamped.com"
check "a time-stamping server named (one that refuses) is asked" bash -c \
  "! env ${signing[*]} KP_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ '$root/packaging/windows/sign.sh' '$work/stamped.com' 2>/dev/null"

# ------------------------------------------------------ unsigned again
echo "=== unsigned again in the same clone"
check "the clone builds its packages unsigned" package_in "$second"
check "the same packages as before signing" same_packages "$unsigned" "$second/build/packages"

finish_checks reproducible
