#!/usr/bin/env bash
# Runs a command as on a desktop with a screen reader running: a session bus
# and an AT-SPI bus (with its registry) of its own, and accessibility on for
# Qt. Stops what it started by process id and ends with the command's status.
#   with_atspi.sh <command> [arguments...]
# The command and its children find the session bus through
# DBUS_SESSION_BUS_ADDRESS and ask it for the AT-SPI bus, as on a desktop.
# AT_SPI_BUS_ADDRESS stays unset: given it, Qt 6.4 connects to the bus but
# never turns its bridge on.
set -uo pipefail

WORK=$(mktemp -d)
SESSION_BUS_PID=
LAUNCHER_PID=
REGISTRY_PID=

# The AT-SPI bus itself is ended by its launcher.
cleanup() {
  [[ -n $REGISTRY_PID ]] && kill "$REGISTRY_PID" 2>/dev/null
  if [[ -n $LAUNCHER_PID ]]; then
    kill "$LAUNCHER_PID" 2>/dev/null
    wait "$LAUNCHER_PID" 2>/dev/null
  fi
  [[ -n $SESSION_BUS_PID ]] && kill "$SESSION_BUS_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "with_atspi.sh: $*" >&2
  [[ -s $WORK/launcher.log ]] && { echo "at-spi-bus-launcher said:" >&2; cat "$WORK/launcher.log" >&2; }
  exit 1
}

# Buses of the caller's desktop, if any, are not to be reached.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

# A session bus that starts no services: whatever runs here, this script started.
cat >"$WORK/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$WORK</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$WORK/session.conf" --fork --print-address=3 --print-pid=4 \
  3>"$WORK/session.address" 4>"$WORK/session.pid" || fail "no session bus"
SESSION_BUS_PID=$(cat "$WORK/session.pid")
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/session.address")

# The AT-SPI bus as a desktop session has it, announced on the session bus,
# its socket in a runtime directory of our own. Without DISPLAY the launcher
# leaves the X server's root window alone, where it would name its bus.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$WORK/launcher.log" 2>&1 &
LAUNCHER_PID=$!
address=
for _ in $(seq 100); do
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [[ -n $address ]] && break
  kill -0 "$LAUNCHER_PID" 2>/dev/null || fail "at-spi-bus-launcher ended"
  sleep 0.1
done
[[ -n $address ]] || fail "the AT-SPI bus was not announced"

# The bus starts its registry on demand; started now, its process id is known.
on_bus=(dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus)
"${on_bus[@]}" org.freedesktop.DBus.StartServiceByName string:org.a11y.atspi.Registry uint32:0 >/dev/null ||
  fail "the AT-SPI registry did not start"
REGISTRY_PID=$("${on_bus[@]}" org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry |
  awk '{print $2}')
[[ -n $REGISTRY_PID ]] || fail "no process id of the AT-SPI registry"

# Qt turns its bridge on when a screen reader says it is running; no reader
# here says so, so Qt is told.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$@"
status=$?
[[ $status != 0 && -s $WORK/launcher.log ]] && { echo "at-spi-bus-launcher said:" >&2; cat "$WORK/launcher.log" >&2; }
exit $status
