#!/usr/bin/env bash
# Signs Windows programs and Windows Installer packages in place
# (Authenticode, SHA-256, with the product's name and address) with the
# certificate that the site building the packages has:
#   KP_SIGN_PKCS12          the certificate and its key, a PKCS#12 file
#   KP_SIGN_PASSWORD_FILE   a file that holds the PKCS#12 file's password
#   KP_SIGN_TIMESTAMP_URL   an RFC 3161 time-stamping server, where one is
#                           to vouch for the time of signing (optional)
# Without KP_SIGN_PKCS12 it leaves the files as they are, so that an
# unsigned build stays the same, byte for byte; scripts/package.sh says once
# which it is.
#   sign.sh <file>...
set -euo pipefail
product_name="Kestrum Patch"
product_url="https://kestrum-patch.invalid/"

[[ -n ${KP_SIGN_PKCS12:-} ]] || exit 0
[[ -f $KP_SIGN_PKCS12 ]] || { echo "sign.sh: KP_SIGN_PKCS12: no file $KP_SIGN_PKCS12" >&2; exit 1; }
[[ -f ${KP_SIGN_PASSWORD_FILE:-} ]] ||
  { echo "sign.sh: KP_SIGN_PASSWORD_FILE names no file (${KP_SIGN_PASSWORD_FILE:-not set})" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "sign.sh: no osslsigncode (scripts/deps/package.sh)" >&2; exit 1; }

options=(-pkcs12 "$KP_SIGN_PKCS12" -readpass "$KP_SIGN_PASSWORD_FILE" -h sha256
  -n "$product_name" -i "$product_url")
[[ -z ${KP_SIGN_TIMESTAMP_URL:-} ]] || options+=(-ts "$KP_SIGN_TIMESTAMP_URL")
for file in "$@"; do
  rm -f "$file.signed"
  osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" >/dev/null ||
    { rm -f "$file.signed"; echo "sign.sh: $file could not be signed" >&2; exit 1; }
  chmod --reference="$file" "$file.signed"
  mv -f "$file.signed" "$file"
done
