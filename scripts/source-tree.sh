#!/usr/bin/env bash
# Copies the source tree, as it is, into a new folder: what git tracks or
# would track (changes not yet committed included, ignored files and build/
# not), or, outside a git checkout, everything but build/. The Debian
# packages are built from such a copy, never in the checkout itself.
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
files | tar --null -T - -cf - | tar -xf - -C "$destination"
