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

case_report_lost() {
  # A pipe whose reader has gone before the program starts: the pipe is
  # opened for reading and writing, then for writing, and the first is closed.
  mkfifo "$WORK/pipe"
  local reader writer
  exec {reader}<>"$WORK/pipe"
  exec {writer}>"$WORK/pipe"
  exec {reader}<&-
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
  silent=:$(free_display_number 7000) || fail "no free display number"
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

run_case
