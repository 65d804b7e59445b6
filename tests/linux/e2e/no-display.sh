#!/usr/bin/env bash
# The program where a display is named but does not answer. A local one
# (left behind by a closed session, as in tmux after ssh -X) is seen before
# any toolkit starts, and the run goes to the terminal. One on another host
# is asked by the window module, through the library Qt would use, before Qt
# starts: when it cannot be opened, the terminal's run as well, with one line
# on standard error that says why; never Qt's abort. A Qt platform that draws
# where nobody can look (offscreen, minimal) counts as no display at all.
# (With no display named at all: terminal.sh.)
source "$(dirname "$0")/lib.sh"

LOOPBACK_PROXY=$E2E_DIR/../../support/loopback_proxy.py

run_with_display() {
  (cd "$WORK" && env -u WAYLAND_DISPLAY DISPLAY="$1" QT_QPA_PLATFORM=xcb "$PROGRAM" "$WORK/x.fdb") \
    >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
}

case_no_display() {
  local number display
  # A display number with no server behind it, on the socket and on TCP.
  claim_display_number 7000
  number=$CLAIMED
  for display in ":$number" "localhost:$number.0"; do
    run_with_display "$display"
    [[ $RC == 2 ]] || fail "status $RC with the silent DISPLAY=$display; stderr: $(cat "$WORK/stderr")"
    [[ $(cat "$WORK/stdout") == "Datei: $WORK/x.fdb"$'\n'"Ergebnis: Datei nicht gefunden" ]] ||
      fail "no report on standard output with DISPLAY=$display: $(cat "$WORK/stdout")"
  done

  run_with_display "no-such-host-name:0"
  [[ $RC == 2 ]] || fail "exit $RC with a display on a host that does not exist"
  [[ $(cat "$WORK/stdout") == "Datei: $WORK/x.fdb"$'\n'"Ergebnis: Datei nicht gefunden" ]] ||
    fail "no report on standard output with a display on a host that does not exist: $(cat "$WORK/stdout")"
  [[ $(grep -c '^kestrum-patch: kein Fenster: die X-Anzeige no-such-host-name:0 lässt sich nicht öffnen' "$WORK/stderr") == 1 ]] ||
    fail "stderr: $(cat "$WORK/stderr")"
}

case_offscreen_platform() {
  # As many build and CI images export it: the terminal's report, at once,
  # instead of a window nobody can see that waits for OK for ever.
  local platform display
  head -c 8192 /dev/urandom >"$WORK/junk.fdb"
  cp "$WORK/junk.fdb" "$WORK/before"
  for platform in offscreen minimal; do
    for display in "" "$DISPLAY"; do
      RUN_AS=(env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM="$platform")
      start "$WORK" "$WORK/junk.fdb"
      wait_exit 5
      [[ $RC == 1 ]] || fail "status $RC (timeout: still running after 5 s) with $platform, DISPLAY '$display'"
      [[ $(sed -n 2p "$WORK/stdout") == "Ergebnis: NICHT KORRIGIERT" ]] ||
        fail "no report on standard output with $platform: $(cat "$WORK/stdout")"
      grep -q "^kestrum-patch: kein Fenster: QT_QPA_PLATFORM=$platform" "$WORK/stderr" ||
        fail "the reason for the terminal was not said: $(cat "$WORK/stderr")"
      cmp -s "$WORK/junk.fdb" "$WORK/before" || fail "the file changed"
    done
  done
  ! visible_window >/dev/null || fail "a window opened"
}

case_named_platform_without_its_display() {
  # The X display answers; the platform named needs a Wayland compositor, and
  # none is named. The line says what the run lacked and never that the X
  # display did not answer.
  RUN_AS=(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland)
  start "$WORK" "$WORK/x.fdb"
  wait_exit 5
  [[ $RC == 2 ]] || fail "status $RC (timeout: still running after 5 s)"
  [[ $(head -1 "$WORK/stderr") == "kestrum-patch: kein Fenster: die Plattformen in QT_QPA_PLATFORM=wayland haben keine Anzeige (nicht gesetzt: WAYLAND_DISPLAY); der Bericht folgt auf der Standardausgabe" ]] ||
    fail "stderr: $(cat "$WORK/stderr")"
  ! grep -q antwortet "$WORK/stderr" || fail "a display that answered said not to: $(cat "$WORK/stderr")"
  ! visible_window >/dev/null || fail "a window opened"
}

case_display_on_ipv6_loopback() {
  # ssh's X forwarding may listen on the IPv6 loopback only; DISPLAY is then
  # localhost:N, and the display answers there. Here the tests' X server is
  # reached through a proxy on [::1] alone. Debian's own /etc/hosts names ::1
  # localhost, as the X libraries need to find it there; containers often
  # leave that out, so the run gets a private view of a hosts file that has
  # it (a mount namespace of its own; nothing outside the run changes).
  [[ $(id -u) == 0 ]] || skip "a private view of /etc/hosts needs root"
  unshare --mount true 2>/dev/null || skip "no mount namespace to be had"
  local number port out proxy
  # The IPv4 loopback must stay silent: the claim sees to that.
  for number in $(seq 7000 7100) none; do
    [[ $number == none ]] && fail "no free port for the forwarded display"
    claim_display_number "$number"
    number=$CLAIMED
    port=$((6000 + number))
    out=$WORK/proxy.$number
    "$LOOPBACK_PROXY" "$port" "/tmp/.X11-unix/X$(core_display_number)" >"$out" 2>&1 &
    proxy=$!
    OTHERS+=("$proxy")
    poll 10 proxy_ready "$out" "$proxy" && grep -qx ready "$out" && break
  done
  printf '127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n' >"$WORK/hosts"
  mkdir "$WORK/forwarded"
  make_db "$WORK/forwarded/Kestrum.DAT"
  # Shared memory cannot cross a TCP connection, but the X server offers it
  # all the same; Qt's known switch for X over ssh leaves it unused.
  # shellcheck disable=SC2016
  RUN_AS=(unshare --mount sh -c 'mount --bind "$0" /etc/hosts && exec "$@"' "$WORK/hosts"
          env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="localhost:$number" QT_XCB_NO_MITSHM=1)
  start "$WORK/forwarded"
  expect_switched_window "$WORK/forwarded/Kestrum.DAT" "DISPLAY=localhost:$number, through [::1]"
}

# The tests' X server's number, from DISPLAY (":91" or ":91.0").
core_display_number() {
  local number=${DISPLAY#*:}
  echo "${number%%.*}"
}

# Whether the proxy printed its "ready", or ended (a port in use) and will not.
proxy_ready() { grep -qx ready "$1" || ! kill -0 "$2" 2>/dev/null; }

run_case
