#!/usr/bin/env bash
# Standard streams that the caller left closed, or that cannot take what the
# program writes, in a run without a display: the switch is done, the exit
# status still tells its outcome, and nothing the program writes lands in a
# file it did not write it for.
source "$(dirname "$0")/lib.sh"

# A terminal run in $WORK on file $2 with descriptors closed ($1: 1, 2 or
# 012); the engine keeps its lock files in directory $3. What stays open is
# kept in $WORK/stdout and $WORK/stderr; RC holds the status.
run_with_closed() {
  local closed=$1 target=$2 locks=$3
  local run=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM FIREBIRD_LOCK="$locks" "$PROGRAM" "$target")
  : >"$WORK/stdout"
  : >"$WORK/stderr"
  case $closed in
    1) (cd "$WORK" && exec "${run[@]}") >&- 2>"$WORK/stderr" ;;
    2) (cd "$WORK" && exec "${run[@]}") >"$WORK/stdout" 2>&- ;;
    012) (cd "$WORK" && exec "${run[@]}") <&- >&- 2>&- ;;
  esac
  RC=$?
}

case_closed_standard_descriptors() {
  local closed db locks record report found
  for closed in 1 2 012; do
    db=$WORK/closed-$closed.fdb
    locks=$WORK/locks-$closed
    mkdir "$locks"
    make_db "$db"
    run_with_closed "$closed" "$db" "$locks"
    [[ $RC == 0 ]] || fail "status $RC with $closed closed"
    is_read_only "$db" || fail "not read-only with $closed closed"
    # The engine did keep its files there, so finding nothing in them means something.
    compgen -G "$locks/*" >/dev/null || fail "the engine left no lock file in $locks"
    record="kestrum-patch: $db: korrigiert"
    report="Ergebnis: korrigiert"
    found=$(grep -rlaF -e "$record" -e "$report" -- "$locks" "$db")
    [[ -z $found ]] || fail "with $closed closed, the program's lines landed in: $found"
    # What stayed open got its line.
    case $closed in
      1) [[ $(cat "$WORK/stderr") == "$record" ]] || fail "stderr with 1 closed: $(cat "$WORK/stderr")" ;;
      2) [[ $(sed -n 2p "$WORK/stdout") == "$report" ]] || fail "stdout with 2 closed: $(cat "$WORK/stdout")" ;;
    esac
  done
}

# Opens a pipe whose reader has gone before the program starts; DEAD_PIPE is
# the descriptor of its writing end. The pipe is opened for reading and
# writing, then for writing, and the first is closed.
open_dead_pipe() {
  local reader
  mkfifo "$WORK/pipe"
  exec {reader}<>"$WORK/pipe"
  exec {DEAD_PIPE}>"$WORK/pipe"
  exec {reader}<&-
}

case_report_lost() {
  local writer
  open_dead_pipe
  writer=$DEAD_PIPE
  head -c 8192 /dev/urandom >"$WORK/junk.fdb"

  local output target status said run
  for output in pipe full; do
    for target in "$WORK/base.fdb" "$WORK/junk.fdb"; do
      [[ $target == */base.fdb ]] && { rm -f "$target"; make_db "$target"; }
      # SIGPIPE at its default action, whatever the test runner set: a
      # program that does not keep it away dies of it.
      run=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM --default-signal=PIPE LC_ALL=C.UTF-8
           "$PROGRAM" "$target")
      if [[ $output == pipe ]]; then
        (cd "$WORK" && exec "${run[@]}") 1>&"$writer" 2>"$WORK/stderr"
      else
        (cd "$WORK" && exec "${run[@]}") >/dev/full 2>"$WORK/stderr"
      fi
      RC=$?
      case $target in
        */base.fdb) status=0 ;;
        */junk.fdb) status=1 ;;
      esac
      case $output in
        pipe) said="Broken pipe" ;;
        full) said="No space left on device" ;;
      esac
      [[ $RC == "$status" ]] || fail "status $RC, not $status, for $target with standard output on $output"
      [[ $target == */junk.fdb ]] || is_read_only "$target" || fail "not read-only with output on $output"
      grep -qx "kestrum-patch: Bericht nicht geschrieben: $said" "$WORK/stderr" ||
        fail "no word of the lost report for $target on $output: $(cat "$WORK/stderr")"
      grep -qF "kestrum-patch: $target: " "$WORK/stderr" ||
        fail "no record line for $target on $output: $(cat "$WORK/stderr")"
    done
  done

  # The record line into the same dead pipe: lost, and the outcome stays. So
  # is the line said before the switch, where a display is named but silent.
  local silent display
  claim_display_number 7000
  silent=:$CLAIMED
  for display in "" "$silent"; do
    rm -f "$WORK/base.fdb"
    make_db "$WORK/base.fdb"
    (cd "$WORK" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" --default-signal=PIPE \
      "$PROGRAM" base.fdb) 1>&"$writer" 2>&"$writer"
    RC=$?
    [[ $RC == 0 ]] || fail "status $RC with standard output and error on the dead pipe, DISPLAY '$display'"
    is_read_only "$WORK/base.fdb" || fail "not read-only with both streams on the dead pipe, DISPLAY '$display'"
  done
  exec {writer}>&-
}

# ------------------------------------- what is said before the switch
# Every line the program may write before the switch, each driven here by a
# run of its own: once with standard error kept, where the line must show,
# then with both streams into a pipe whose reader has gone. SIGPIPE is at its
# default action: a line written carelessly would end the run before the
# switch. Each run must end switched, with status 0.

# A fresh database $1, owned by $2 when given.
fresh_db() {
  rm -f "$1"
  make_db "$1"
  [[ -z ${2:-} ]] || chown "$2" "$1"
}

# Runs the program through RUN_AS in directory $1 on database $2 (made
# afresh, owned by $4 when given), twice: first with both streams kept into
# $WORK/stdout and $WORK/stderr, where standard error must hold a line that
# matches $3 in full (a basic regular expression; "": the record line
# alone), then with both into the dead pipe. $5 names the entry in messages.
expect_said_then_lost() {
  local dir=$1 db=$2 line=$3 owner=${4:-} what=${5:-$CASE}
  fresh_db "$db" "$owner"
  (cd "$dir" && exec "${RUN_AS[@]}" env --default-signal=PIPE "$PROGRAM" "$db") >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
  [[ $RC == 0 ]] || fail "$what: status $RC, not 0; stderr: $(cat "$WORK/stderr")"
  is_read_only "$db" || fail "$what: not read-only"
  if [[ -n $line ]]; then
    grep -qx -e "$line" "$WORK/stderr" || fail "$what: not said before the switch: $line; stderr: $(cat "$WORK/stderr")"
  else
    [[ $(cat "$WORK/stderr") == "kestrum-patch: $db: korrigiert" ]] ||
      fail "$what: more than the record line: $(cat "$WORK/stderr")"
  fi

  fresh_db "$db" "$owner"
  (cd "$dir" && exec "${RUN_AS[@]}" env --default-signal=PIPE "$PROGRAM" "$db") 1>&"$DEAD_PIPE" 2>&"$DEAD_PIPE"
  RC=$?
  [[ $RC == 0 ]] || fail "$what: status $RC, not 0, with both streams on the dead pipe (141: SIGPIPE)"
  is_read_only "$db" || fail "$what: not read-only with both streams on the dead pipe"
  echo "$what: said, and switched with both streams on the dead pipe"
}

case_dead_pipe_lock_directory() {
  # nobody, with the packages' lock directory closed to it: each way its own
  # lock directory is refused is said before the switch. The switch then
  # goes through the private server (FIREBIRD), which needs no lock
  # directory of the program's.
  [[ -d ${FIREBIRD:-} ]] || fail "FIREBIRD names no client root of the private server"
  skip_unless_locks_closed_to_nobody
  prepare_for_nobody
  open_dead_pipe
  local uid home entry name tmp line
  uid=$(id -u nobody)
  home=$WORK/home
  cp -r "$FIREBIRD" "$WORK/client"                     # the build tree may be closed to nobody
  chmod -R a+rX "$WORK/client"
  mkdir -p "$home/taken/firebird-$uid"
  mkdir -m 0755 "$WORK/closed"                         # root's: nobody may make anything in it
  mkdir -m 0777 "$WORK/open"                           # anyone may rename what is made in it
  chown -R nobody:nogroup "$home"
  chown root "$home/taken/firebird-$uid"               # someone else's, made first
  chmod 0700 "$home/taken/firebird-$uid"
  # case | TMPDIR | the line said
  for entry in "closed|$WORK/closed|$WORK/closed/firebird-$uid lässt sich nicht für Sperren anlegen: Permission denied" \
               "open|$WORK/open|$WORK/open lässt andere ersetzen, was darin angelegt wird; nicht für Sperren verwendet" \
               "taken|$home/taken|$home/taken/firebird-$uid ist kein privates Verzeichnis dieses Benutzers; nicht für Sperren verwendet"; do
    IFS='|' read -r name tmp line <<<"$entry"
    RUN_AS=("${NOBODY[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR -u FIREBIRD_LOCK
            FIREBIRD="$WORK/client" HOME="$home" TMPDIR="$tmp")
    expect_said_then_lost "$home" "$home/$name.fdb" "kestrum-patch: $line" nobody:nogroup "$name"
  done
}

case_dead_pipe_runtime_directory() {
  # nobody with an XDG_RUNTIME_DIR of root's, as after su without "-": its
  # locks go to TMPDIR, and one line says so before the switch.
  skip_unless_locks_closed_to_nobody
  prepare_for_nobody
  open_dead_pipe
  local uid home
  uid=$(id -u nobody)
  home=$WORK/home
  mkdir -p "$home/tmp"
  mkdir -m 0700 "$WORK/roots"
  chown -R nobody:nogroup "$home"
  RUN_AS=("${NOBODY[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u FIREBIRD_LOCK -u FIREBIRD
          HOME="$home" TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$WORK/roots")
  expect_said_then_lost "$home" "$home/own.fdb" \
    "kestrum-patch: XDG_RUNTIME_DIR $WORK/roots ist nicht verwendbar (gehört nicht diesem Benutzer); Sperren in $home/tmp/firebird-$uid" \
    nobody:nogroup
}

case_dead_pipe_locale() {
  # LANG naming a UTF-8 locale this machine lacks, on a path beyond ASCII:
  # the character type is chosen before the switch, in the terminal and in
  # the window, and nothing the program says of it may end the run.
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && skip "this machine has de_DE.UTF-8"
  open_dead_pipe
  mkdir "$WORK/Müller"
  RUN_AS=(env -i LANG=de_DE.UTF-8 PATH="$PATH")
  expect_said_then_lost "$WORK" "$WORK/Müller/terminal.fdb" "" "" terminal
  [[ $(sed -n 2p "$WORK/stdout") == "Ergebnis: korrigiert" ]] || fail "terminal: report: $(cat "$WORK/stdout")"
  RUN_AS=(env -i LANG=de_DE.UTF-8 PATH="$PATH" DISPLAY="$DISPLAY")
  expect_said_then_lost "$WORK" "$WORK/Müller/window.fdb" "" "" window
  [[ ! -s $WORK/stdout ]] || fail "window: a terminal's report instead: $(cat "$WORK/stdout")"
}

case_dead_pipe_no_window() {
  # The line that says why there is no window, from both places that decide
  # it: the display check (a display named that nobody holds) and the window
  # module's start (a display there, a Qt platform that does not exist).
  open_dead_pipe
  local silent
  claim_display_number 7000
  silent=:$CLAIMED
  RUN_AS=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$silent")
  expect_said_then_lost "$WORK" "$WORK/unanswered.fdb" \
    "kestrum-patch: kein Fenster: keine genannte Anzeige antwortet (DISPLAY=$silent); der Bericht folgt auf der Standardausgabe" \
    "" display-check
  RUN_AS=(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=kestrum-no-such-platform)
  expect_said_then_lost "$WORK" "$WORK/no-platform.fdb" \
    'kestrum-patch: kein Fenster: das Qt-Plattform-Plugin "kestrum-no-such-platform" ist nicht installiert (gesucht in .*); der Bericht folgt auf der Standardausgabe' \
    "" window-module
}

run_case
