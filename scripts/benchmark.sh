#!/usr/bin/env bash
# Times one whole run of the program on a fresh database (start, the window
# module loaded, switch to read-only, green window, close at the 100 ms tick)
# against its floor: a bare Qt window, linked against Qt, that makes the same switch through the same client library and
# closes at the same tick (tests/bench/floor.cpp). Also against fbsvcmgr
# making the same switch without any window. Prints
#   wall         = program median / floor median      (hyperfine, one run of all three)
#                  and the median of program / floor over alternating pairs
#   peak memory  = program median / floor median, and their difference (/usr/bin/time %M)
#   fbsvcmgr     = program median / (fbsvcmgr median + 100 ms)
#   the program's start-up timeline, median per phase (KESTRUM_PATCH_TRACE=1)
# All use the embedded engine; every run of any of them gets a fresh copy of
# the database. The X server is a private Xvfb on a free display (or
# KP_BENCH_DISPLAY).
# Then terminal mode (no display) against fbsvcmgr, paired, with peak memory
# and where the terminal run's time goes.
#   scripts/benchmark.sh [runs]
# With KP_BENCH_SCALE=<factor> (default 1) the X server's resource database
# holds Xft.dpi 96 x factor, as a desktop at that scale sets it, and both
# windows are drawn at that scale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-40}
display=${KP_BENCH_DISPLAY:-auto}
scale=${KP_BENCH_SCALE:-1}
xft_dpi=$(awk -v s="$scale" 'BEGIN { if (s + 0 < 1) exit 1; printf "%d", 96 * s + 0.5 }') ||
  { echo "benchmark.sh: KP_BENCH_SCALE must be a factor of 1 or more, not $scale" >&2; exit 2; }

scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target kestrum-patch kp-floor >/dev/null
program=$root/build/linux/src/program/kestrum-patch
floor=$root/build/linux/tests/bench/kp-floor

work=$(mktemp -d)
trap 'tests/support/xvfb.sh stop "$work/xvfb"; rm -rf "$work"' EXIT
tests/support/xvfb.sh start "$display" 1366x768 "$work/xvfb" ||
  { echo "benchmark.sh: no X server of our own ($display)" >&2; exit 1; }
export DISPLAY=:$(cat "$work/xvfb/display")
echo "Xft.dpi: $xft_dpi" | xrdb -nocpp -merge
echo "scale $scale (Xft.dpi $xft_dpi)"

unset FIREBIRD KESTRUM_PATCH_TRACE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
source tests/support/credentials.sh
source tests/support/lib.sh
tests/firebird/make_db.sh "$work/template.fdb"
db=$work/bench.fdb
fresh() { cp "$work/template.fdb" "$db"; }
prepare="cp $work/template.fdb $db"

hyperfine -N --warmup 3 --runs "$runs" --export-csv "$work/times.csv" \
  --prepare "$prepare" -n kestrum-patch "$program $db" \
  --prepare "$prepare" -n floor "$floor $db" \
  --prepare "$prepare" -n fbsvcmgr \
  "fbsvcmgr service_mgr -user $KP_TEST_USER -password $KP_TEST_PASSWORD -action_properties -dbname $db -prp_access_mode prp_am_readonly"

# Each run must have switched the database: check one of each window program.
for command in "$program" "$floor"; do
  fresh
  "$command" "$db" 2>/dev/null
  is_read_only "$db" || { echo "$command did not switch the database" >&2; exit 1; }
done

# Peak resident memory, and wall time paired: the two programs alternate,
# the order too, so that drift of a shared machine falls on both alike
# (hyperfine runs all of one before the other). Wall time from the shell's
# clock around /usr/bin/time.
for i in $(seq "$runs"); do
  order=(kestrum-patch floor)
  ((i % 2)) || order=(floor kestrum-patch)
  for name in "${order[@]}"; do
    command=$program
    [[ $name == floor ]] && command=$floor
    fresh
    start=${EPOCHREALTIME//[.,]/}
    /usr/bin/time -f "%M" -o "$work/rss" "$command" "$db" 2>/dev/null
    echo "$name $(tail -1 "$work/rss") $i $((${EPOCHREALTIME//[.,]/} - start))" >>"$work/rss.txt"
  done
done

# The program's own timeline, phase by phase.
for _ in $(seq "$runs"); do
  fresh
  KESTRUM_PATCH_TRACE=1 "$program" "$db" 2>&1 >/dev/null | sed -n 's/^kestrum-patch: trace *//p' >>"$work/trace.txt"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall() { awk -F, -v name="$1" '$1 == name { print $4 }' "$work/times.csv"; }
rss() { awk -v name="$1" '$1 == name { print $2 }' "$work/rss.txt" | median; }
# The ratio of each pair, program over floor.
paired_ratio() {
  awk '{ t[$3, $1] = $4 } END { for (k in t) { split(k, key, SUBSEP)
    if (key[2] == "floor") print t[key[1], "kestrum-patch"] / t[k] } }' "$work/rss.txt" | median
}
awk -v p="$(wall kestrum-patch)" -v f="$(wall floor)" -v s="$(wall fbsvcmgr)" \
    -v mp="$(rss kestrum-patch)" -v mf="$(rss floor)" -v pr="$(paired_ratio)" 'BEGIN {
  printf "wall:        %.1f ms / %.1f ms = %.3f (program / floor, medians; target <= 1.02)\n", p * 1000, f * 1000, p / f
  printf "             paired: %.3f (median of program / floor over alternating pairs)\n", pr
  printf "peak memory: %.1f MiB / %.1f MiB = %.3f, difference %+.1f MiB (medians)\n",
         mp / 1024, mf / 1024, mp / mf, (mp - mf) / 1024
  printf "fbsvcmgr:    %.1f ms / (%.1f ms + 100 ms) = %.2f\n", p * 1000, s * 1000, p / (s + 0.100)
}'
# Terminal mode against fbsvcmgr, paired: each pair runs both on fresh copies
# of the same database, the order alternating, so that drift of the machine
# falls on both alike. Wall time from the shell's clock around the same
# /usr/bin/time that reads the peak memory.
: >"$work/pairs.txt"
terminal=(env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$db")
peer=(fbsvcmgr service_mgr -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" -action_properties -dbname "$db"
      -prp_access_mode prp_am_readonly)
measure() {
  local name=$1 start end
  shift
  fresh
  start=${EPOCHREALTIME//[.,]/}
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>&1 || { echo "$name failed" >&2; exit 1; }
  end=${EPOCHREALTIME//[.,]/}
  is_read_only "$db" || { echo "$name did not switch the database" >&2; exit 1; }
  echo "$name $((end - start)) $(tail -1 "$work/rss")" >>"$work/pairs.txt"
}
for i in $(seq "$runs"); do
  if ((i % 2)); then measure terminal "${terminal[@]}"; measure fbsvcmgr "${peer[@]}"
  else measure fbsvcmgr "${peer[@]}"; measure terminal "${terminal[@]}"; fi
done
# Where the terminal run's time goes: the dynamic loader and the libraries'
# start (a --version run does nothing else), and the program's own phases.
hyperfine -N --warmup 5 --runs $((runs * 5)) --export-csv "$work/version.csv" \
  -n version "$program --version" -n true /bin/true >/dev/null
for _ in $(seq "$runs"); do
  fresh
  KESTRUM_PATCH_TRACE=1 "${terminal[@]}" 2>&1 >/dev/null | sed -n 's/^kestrum-patch: trace *//p' >>"$work/terminal-trace.txt"
done
pair() { awk -v name="$1" -v field="$2" '$1 == name { print $field }' "$work/pairs.txt" | median; }
awk -v t="$(pair terminal 2)" -v s="$(pair fbsvcmgr 2)" -v mt="$(pair terminal 3)" -v ms="$(pair fbsvcmgr 3)" \
    -v v="$(awk -F, '$1 == "version" { print $4 }' "$work/version.csv")" \
    -v n="$(awk -F, '$1 == "true" { print $4 }' "$work/version.csv")" 'BEGIN {
  printf "terminal:    %.1f ms / %.1f ms = %.2f (terminal mode / fbsvcmgr, paired medians; target <= 1.10)\n",
         t / 1000, s / 1000, t / s
  printf "             peak memory %.1f MiB / %.1f MiB, difference %+.1f MiB (target within 2 MiB)\n",
         mt / 1024, ms / 1024, (mt - ms) / 1024
  printf "--version:   %.2f ms, /bin/true %.2f ms, difference %.2f ms (hyperfine medians; target <= 2 ms)\n",
         v * 1000, n * 1000, (v - n) * 1000
}'
# The median time of each phase of trace file $1 ("<ms> ms <phase>" lines), in
# the order the phases first came.
timeline() {
  awk '{ sub(/ ms /, "\t"); print }' "$1" | cut -f2 | awk '!seen[$0]++' | while IFS= read -r phase; do
    ms=$(awk -v phase="$phase" '{ t = $1; sub(/^[^ ]+ ms /, ""); if ($0 == phase) print t }' "$1" | median)
    printf "  %7.1f  %s\n" "$ms" "$phase"
  done
}
echo "timeline of a terminal run (median ms since the program's own code began):"
timeline "$work/terminal-trace.txt"
echo "start-up timeline of the program (median ms since its own code began):"
timeline "$work/trace.txt"
