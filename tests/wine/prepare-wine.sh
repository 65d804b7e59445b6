#!/bin/sh
# Prepares the Wine prefix that the Windows tests run in, once (the setup of
# the Wine fixture, wine.cmake): WINEPREFIX must name it and DISPLAY an X
# server (Xvfb). A prefix that is already initialised is kept, with its
# registry put back as wineboot made it: cases change it (the screen's
# resolution, Firebird's registration) and take it back as they end, but a
# run killed midway leaves it changed.
# Gecko and Mono are not wanted: the program and its tests use neither, and
# installing them would need the network.
set -eu
: "${WINEPREFIX:?WINEPREFIX must name the prefix for the Windows tests}"
: "${DISPLAY:?DISPLAY must name an X server, e.g. Xvfb}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
pristine=$WINEPREFIX/kp-pristine-registry
# A folder that is no Wine prefix is never touched, let alone removed.
if [ -d "$WINEPREFIX" ] && [ -n "$(ls -A "$WINEPREFIX")" ] && [ ! -d "$WINEPREFIX/dosdevices" ]; then
  echo "prepare-wine: $WINEPREFIX holds files but is no Wine prefix; not touching it" >&2
  exit 1
fi

# Whatever an earlier run left running in this prefix ends first, and its
# server with it, so that nothing writes the registry over the copy.
wineserver -k 2>/dev/null || true
wineserver -w

if [ -f "$pristine/system.reg" ] && [ -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  cp "$pristine"/*.reg "$WINEPREFIX/"
  echo "prepare-wine: prefix $WINEPREFIX is ready"
  exit 0
fi

# A prefix without that copy (or half made) is made afresh.
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
echo "prepare-wine: initialising $WINEPREFIX (takes a minute)"
wineboot -i
if [ -n "${KP_WINE_NO_CRASH_DEBUGGER:-}" ]; then
  # A program that crashes ends at once instead of waiting for a debugger
  # that cannot attach (under qemu-user, tests/wine32/run.sh).
  wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null
fi
# wineboot returns before its server has written everything out.
wineserver -w
mkdir -p "$pristine"
cp "$WINEPREFIX"/*.reg "$pristine/"
echo "prepare-wine: prefix $WINEPREFIX is ready"
