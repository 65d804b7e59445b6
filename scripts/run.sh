#!/usr/bin/env bash
# Builds the Linux program and lets it do its job on the embedded Firebird
# engine: on the database you name, or on a fresh sample "Kestrum.DAT".
#   scripts/run.sh [database-file]
# Without a display it runs under a private Xvfb (on a free display, or
# KP_RUN_DISPLAY) and saves a screenshot where the test tools are installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Only what building and running need; scripts/test-all.sh installs the rest.
scripts/deps/run.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release --target kestrum-patch >/dev/null
program=$root/build/linux-release/src/program/kestrum-patch

# shellcheck source=tests/support/lib.sh
source "$root/tests/support/lib.sh"
access_mode() { fbstat -h "$1" | sed -n 's/^[[:space:]]*Attributes[[:space:]]*//p'; }

if (($# == 1)); then
  database=$(realpath "$1")
  workdir=$(dirname "$database")
  arguments=("$database")
else
  # Without an argument the program works on "Kestrum.DAT" in its working directory.
  workdir=$root/build/sample
  database=$workdir/Kestrum.DAT
  rm -rf "$workdir" && mkdir -p "$workdir"
  env -u FIREBIRD tests/firebird/make_db.sh "$database"
  arguments=()
fi

echo "database:          $database"
echo "attributes before: $(access_mode "$database")"

own_display=
if [[ -z ${DISPLAY:-} ]]; then
  xvfb_state=$root/build/run-xvfb
  trap '"$root/tests/support/xvfb.sh" stop "$xvfb_state"' EXIT
  "$root/tests/support/xvfb.sh" start "${KP_RUN_DISPLAY:-auto}" 1366x768 "$xvfb_state"
  export DISPLAY=:$(cat "$xvfb_state/display")
  own_display=1
fi

(cd "$workdir" && exec "$program" "${arguments[@]}") &
pid=$!
if [[ -n $own_display ]]; then
  # A screenshot where the test tools (xdotool, ImageMagick) are installed.
  if command -v xdotool >/dev/null && command -v import >/dev/null; then
    shot=$root/build/kestrum-patch-window.png
    if wid=$(poll 5 program_window) && import -window "$wid" "$shot" 2>/dev/null; then
      echo "screenshot:        $shot"
    fi
  fi
  # Nobody can press "OK" here: a window that stays open is closed after a while.
  for _ in $(seq 150); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null && echo "window:            stayed open (no success); closed by this script"
fi
wait $pid || true
echo "attributes after:  $(access_mode "$database")"
