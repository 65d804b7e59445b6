#!/usr/bin/env bash
# Copies the source tree, as it is, into a new folder: what git tracks or
# would track (changes not yet committed included, ignored files and build/
# not), or, outside a git checkout, everything but build/. The Debian
# packages are built from such a copy, never in the checkout itself.
# Where SOURCE_DATE_EPOCH is set, every file of the copy bears that date: a
# checkout's files bear the time they were checked out, and a package keeps
# the time of a file that it installs as it is where that is earlier than
# SOURCE_DATE_EPOCH (dpkg-deb only brings later ones down to it).
#   scripts/source-tree.sh <new folder>
set -euo pipefail
(($# == 1)) || { echo "usage: source-tree.sh <new folder>" >&2; exit 2; }
destination=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
[[ ! -e $destination ]] || { echo "source-tree.sh: $destination exists already" >&2; exit 1; }
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files deleted in the working tree are left out.
    git ls-files -z --cached --others --exclude-standard | sort -zu |
      while IFS= read -r -d '' file; do [[ ! -e $file && ! -L $file ]] || printf '%s\0' "$file"; done
  else
    find . -mindepth 1 \( -path ./build -o -path ./.git \) -prune -o \( -type f -o -type l \) -print0
  fi
}
mkdir -p "$destination"
dated=()
[[ -z ${SOURCE_DATE_EPOCH:-} ]] || dated=(--mtime="@$SOURCE_DATE_EPOCH")
files | tar --null -T - "${dated[@]}" -cf - | tar -xf - -C "$destination"
