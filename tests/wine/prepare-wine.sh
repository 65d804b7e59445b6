#!/bin/sh
# Prepares the Wine prefix that the Windows tests run in, once (the setup of
# the Wine fixture, wine.cmake): WINEPREFIX must name it and DISPLAY an X
# server (Xvfb). A prefix that is already initialised is kept, but for what
# an earlier run killed midway may have left in it.
# Gecko and Mono are not wanted: the program and its tests use neither, and
# installing them would need the network.
set -eu
: "${WINEPREFIX:?WINEPREFIX must name the prefix for the Windows tests}"
: "${DISPLAY:?DISPLAY must name an X server, e.g. Xvfb}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -f "$WINEPREFIX/system.reg" ] && [ -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  # The one thing a test writes outside its own folders is Firebird's
  # registration (wine.real_engine), taken back as it ends; a run killed
  # midway leaves it, and the program would then find a client through it.
  for view in 64 32; do
    wine reg delete 'HKLM\SOFTWARE\Firebird Project' /reg:$view /f >/dev/null 2>&1 || true
  done
  echo "prepare-wine: prefix $WINEPREFIX is ready"
  exit 0
fi

mkdir -p "$WINEPREFIX"
echo "prepare-wine: initialising $WINEPREFIX (takes a minute)"
wineboot -i
# wineboot returns before its server has written everything out.
wineserver -w
echo "prepare-wine: prefix $WINEPREFIX is ready"
