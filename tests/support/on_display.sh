#!/bin/sh
# Runs a command on the X server that xvfb.sh started from a state directory:
# DISPLAY names the display that server took, whichever it was.
#   on_display.sh <state-dir> <command> [argument...]
# Without a server there (a test program asked only for its list of cases,
# before any fixture ran), DISPLAY is unset rather than left to whatever the
# caller had, so that nothing reaches another X server by mistake.
state=$1
shift
if [ -s "$state/display" ]; then
  DISPLAY=:$(cat "$state/display")
  export DISPLAY
else
  unset DISPLAY
fi
exec "$@"
