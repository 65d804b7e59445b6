#!/usr/bin/env bash
# The window is a module beside the program (../lib/kestrum-patch/modules/window-qt.so
# from the program's directory). Wherever no window can be had although a
# display is there (no module, one that will not load, one of another build,
# an X server that refuses this client, a platform plugin that is missing,
# one that finds no screen),
# the run is the terminal's: the same job, the report on standard output,
# the outcome's status, and one line on standard error that says why. The
# module is never taken from the working directory or a search path.
source "$(dirname "$0")/lib.sh"

MODULE=$(dirname "$PROGRAM")/../lib/kestrum-patch/modules/window-qt.so
[[ -f $MODULE ]] || fail "no window module beside the program: $MODULE"

# A copy of the program in a tree of the case's own, with the module file
# given as $1 ("" for none) at its place.
program_tree() {
  mkdir -p "$WORK/tree/bin" "$WORK/tree/lib/kestrum-patch/modules"
  cp "$PROGRAM" "$WORK/tree/bin/kestrum-patch"
  [[ -z $1 ]] || cp "$1" "$WORK/tree/lib/kestrum-patch/modules/window-qt.so"
  PROGRAM=$WORK/tree/bin/kestrum-patch
}

# Qt's own lines that a case expects besides the program's (a regular
# expression); none by default.
QT_SAID='^$'

# Runs the program to its end on a fresh database in $WORK, with the
# environment given; then expects the terminal's run: switched (status 0,
# read-only, the report) and one line naming why there is no window, which
# must contain $1.
expect_terminal_run_because() {
  local why=$1 line
  shift
  make_db "$WORK/t.fdb"
  (cd "$WORK" && exec env "$@" "$PROGRAM" "$WORK/t.fdb") >"$WORK/stdout" 2>"$WORK/stderr" </dev/null &
  PID=$!
  wait_exit 60
  [[ $RC == 0 ]] || fail "status $RC, not 0; stderr: $(cat "$WORK/stderr")"
  is_read_only "$WORK/t.fdb" || fail "the database is not read-only afterwards"
  [[ $(cat "$WORK/stdout") == "Datei: $WORK/t.fdb"$'\n'"Ergebnis: korrigiert" ]] ||
    fail "no report on standard output: $(cat "$WORK/stdout")"
  [[ $(grep -c '^kestrum-patch: kein Fenster: ' "$WORK/stderr") == 1 ]] ||
    fail "not one line on why there is no window: $(cat "$WORK/stderr")"
  line=$(grep '^kestrum-patch: kein Fenster: ' "$WORK/stderr")
  [[ $line == *"$why"* ]] || fail "the reason does not say \"$why\": $line"
  [[ $(grep -vEc -e '^kestrum-patch: kein Fenster: ' -e "^kestrum-patch: $WORK/t.fdb: korrigiert\$" -e "$QT_SAID" "$WORK/stderr") == 0 ]] ||
    fail "more on standard error: $(cat "$WORK/stderr")"
}

case_module_missing() {
  program_tree ""
  expect_terminal_run_because "das Fenstermodul ist nicht installiert ($WORK/tree/lib/kestrum-patch/modules/window-qt.so: cannot open shared object file: No such file"
  grep -q 'kestrum-patch-qt' "$WORK/stderr" || fail "the package that brings the module is not named"
}

case_module_unloadable() {
  program_tree /dev/null
  # The loader's own words for an empty file.
  expect_terminal_run_because "lässt sich nicht laden: $WORK/tree/lib/kestrum-patch/modules/window-qt.so: file too short"
}

case_module_of_another_build() {
  [[ -n ${KP_FOREIGN_MODULE:-} ]] || fail "KP_FOREIGN_MODULE is not set"
  program_tree "$KP_FOREIGN_MODULE"
  # Its entry point aborts: reaching it would end the run with SIGABRT.
  expect_terminal_run_because "window-qt.so stammt aus einem anderen Build (0.9+foreign; dieses Programm ist "
}

case_module_never_from_search_paths() {
  program_tree ""
  # Where a careless loader would look: the working directory, its lib/, and
  # LD_LIBRARY_PATH. The real module there must stay unused.
  mkdir -p "$WORK/lib/kestrum-patch/modules" "$WORK/search"
  cp "$MODULE" "$WORK/window-qt.so"
  cp "$MODULE" "$WORK/lib/kestrum-patch/modules/window-qt.so"
  cp "$MODULE" "$WORK/search/window-qt.so"
  expect_terminal_run_because "das Fenstermodul ist nicht installiert" LD_LIBRARY_PATH="$WORK/search:$WORK"
}

case_platform_plugin_missing() {
  expect_terminal_run_because 'das Qt-Plattform-Plugin "kestrum-no-such-platform" ist nicht installiert' \
    QT_QPA_PLATFORM=kestrum-no-such-platform
}

case_platform_without_screen() {
  # linuxfb starts without a framebuffer and would abort as the window is made.
  QT_SAID='^(Failed to open framebuffer |linuxfb: |no screens available)'
  expect_terminal_run_because "die Qt-Plattform linuxfb hat keinen Bildschirm" \
    QT_QPA_PLATFORM="linuxfb:fb=$WORK/no-framebuffer"
}

case_platform_fails_as_qt_starts() {
  # eglfs passes every check that can be made before Qt starts, then Qt gives
  # up on the device: the run ends there, with Qt's words and nothing done.
  make_db "$WORK/t.fdb"
  echo "{\"device\": \"$WORK/no-card\"}" >"$WORK/kms.json"
  (cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=eglfs QT_QPA_EGLFS_INTEGRATION=eglfs_kms \
    QT_QPA_EGLFS_KMS_CONFIG="$WORK/kms.json" "$PROGRAM" "$WORK/t.fdb") >"$WORK/stdout" 2>"$WORK/stderr" </dev/null &
  PID=$!
  wait_exit 60
  [[ $RC == 1 ]] || fail "status $RC, not 1; stderr: $(cat "$WORK/stderr")"
  [[ $(cat "$WORK/stderr") == "kestrum-patch: kein Fenster: Qt startet nicht (Could not open DRM device $WORK/no-card "* ]] ||
    fail "not the one line with Qt's words: $(cat "$WORK/stderr")"
  [[ $(wc -l <"$WORK/stderr") == 1 ]] || fail "more on standard error: $(cat "$WORK/stderr")"
  [[ ! -s $WORK/stdout ]] || fail "a report although nothing was done: $(cat "$WORK/stdout")"
  ! is_read_only "$WORK/t.fdb" || fail "the database was switched"
}

case_display_refuses() {
  # An X server of the case's own that admits only holders of its cookie; the
  # program comes with none, as after su from a desktop session.
  local number
  KP_XVFB_AUTH=$WORK/cookie "$E2E_DIR/../../support/xvfb.sh" start auto 640x480 "$WORK/xvfb" ||
    fail "no X server with authorization"
  trap 'KP_XVFB_AUTH= "$E2E_DIR/../../support/xvfb.sh" stop "$WORK/xvfb"; cleanup' EXIT
  number=$(cat "$WORK/xvfb/display")
  expect_terminal_run_because "die X-Anzeige :$number lässt sich nicht öffnen: Authorization required" \
    DISPLAY=":$number" XAUTHORITY="$WORK/no-cookie" QT_QPA_PLATFORM=xcb
  "$E2E_DIR/../../support/xvfb.sh" stop "$WORK/xvfb"
}

run_case
