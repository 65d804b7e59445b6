#!/usr/bin/env bash
# The program on databases in the states that Firebird's own tools leave them
# in (gfix, nbackup, isql), on the in-process engine of the Firebird whose
# tools are on PATH: Firebird 3 on this machine, Firebird 4 in the Debian 13
# root (tests/packaging/trixie_host.sh runs this there). Each state is made
# on two fresh copies of a database with a table of three rows: the program
# switches one (its terminal run: status and report), `gfix -mode read_only`
# the other, the reference whose result is printed beside it. Then:
#  - the program shows what the engine reads afterwards: status 0 (switched,
#    or switched with a warning) exactly where fbstat -h says read-only;
#  - each state ends as its row says (switched, warned, or refused);
#  - a refused database keeps its access mode and its attributes, and once
#    the state is undone (gfix -online, the holder gone, nbackup -N, or -F
#    for a copy taken under the lock) its rows;
#  - a database the program refused for nbackup ends its backup then (a
#    replica stops being one: gfix -replica none), and the program switches
#    it. The replicas' rows need Firebird 4; on Firebird 3 they are skipped.
#   database_states.sh <program> [<state>...]      (every state by default)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/lib.sh"
source "$here/../support/checks.sh"
source "$here/../support/credentials.sh"

(($# >= 1)) || { echo "usage: $0 <program> [<state>...]" >&2; exit 2; }
program=$1
shift

# state        what the program must show
table=(
  fresh             switched
  read-only         switched
  async-writes      switched
  page-size-16k     switched
  dialect-1         switched
  another-owner     switched
  symlink           switched
  shutdown-single   switched
  shutdown-multi    switched
  shutdown-full     refused
  held-open         refused
  shadow            warned
  backup-lock       refused
  backup-lock-copy  refused
  backup-merge      refused
  # Firebird 4 and later: a replica would stop taking its primary's changes
  # ("Replication is impossible for read-only database").
  replica-read-only   refused
  replica-read-write  refused
)
declare -A expected=()
for ((i = 0; i < ${#table[@]}; i += 2)); do expected[${table[i]}]=${table[i + 1]}; done
states=("$@")
((${#states[@]})) || for ((i = 0; i < ${#table[@]}; i += 2)); do states+=("${table[i]}"); done

work=$(mktemp -d)
holding=
cleanup() {
  [[ -z $holding ]] || release_database
  rm -rf "$work"
}
trap cleanup EXIT

# Firebird's tools on the in-process engine, whatever FIREBIRD says.
fb() { env -u FIREBIRD "$@"; }
sql() { fb isql-fb -q -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" "$1" <<<"$2" 2>&1; }
# The header's Attributes line as fbstat words it; its rows as "count:sum".
attributes() { fbstat -h "$1" 2>&1 | sed -n 's/^[[:space:]]*Attributes[[:space:]]*//p' | sed 's/[[:space:]]*$//'; }
rows() { sql "$1" "select count(*) || ':' || sum(i) from t;" | grep -oE '^ *[0-9]+:[0-9]+' | tr -d ' '; }

# A database of $1's making with a table of three rows; page size $2.
make_database() {
  fb isql-fb -q -user "$1" >/dev/null 2>&1 <<EOF
create database '$3' page_size $2;
create table t (i integer); commit;
insert into t values (1); insert into t values (2); insert into t values (3); commit;
EOF
  [[ -f $3 ]]
}

# The merge state is what an end of backup (nbackup -N) interrupted midway
# leaves: the header's two backup bits say merge while the delta is still
# there. No tool stops there on purpose, so a locked database's bits are
# turned from lock (0x400) to merge (0x800): hdr_flags, 16 bits at byte 42
# of the header page, in Firebird 3's and 4's on-disk structures alike.
to_merge_state() {
  local flags
  flags=$(od -An -tu2 -j42 -N2 "$1" | tr -d ' ')
  (((flags & 0xC00) == 0x400)) || { echo "the header's flags at byte 42 ($flags) do not say backup lock" >&2; return 1; }
  flags=$(((flags & ~0xC00) | 0x800))
  printf "\\x$(printf %02x $((flags & 0xFF)))\\x$(printf %02x $((flags >> 8)))" |
    dd of="$1" bs=1 seek=42 conv=notrunc status=none
}

# Puts database $1 into the state $state; sets target (the name the tools
# are given) where it is not the file itself.
make_state() {
  local db=$1
  target=$db
  case $state in
    fresh) ;;
    read-only) fb gfix -user "$KP_TEST_USER" -mode read_only "$db" ;;
    async-writes) fb gfix -user "$KP_TEST_USER" -write async "$db" ;;
    page-size-16k | another-owner) ;;  # made so (make_copy)
    dialect-1) fb gfix -user "$KP_TEST_USER" -sql_dialect 1 "$db" ;;
    symlink) target=$db.link && ln -s "$db" "$target" ;;
    shutdown-single | shutdown-multi | shutdown-full)
      fb gfix -user "$KP_TEST_USER" -shut "${state#shutdown-}" -force 0 "$db" ;;
    held-open) hold_open "$db" "$db.held" && holding=1 ;;
    shadow) sql "$db" "create shadow 1 '$db.shd'; commit;" >/dev/null && [[ -f $db.shd ]] ;;
    backup-lock) fb nbackup -U "$KP_TEST_USER" -L "$db" ;;
    backup-lock-copy)
      # The copy that the backup is made of, taken while the lock holds;
      # the original's backup has ended since.
      fb nbackup -U "$KP_TEST_USER" -L "$db.original" && cp "$db.original" "$db" &&
        fb nbackup -U "$KP_TEST_USER" -N "$db.original" ;;
    backup-merge)
      fb nbackup -U "$KP_TEST_USER" -L "$db" && sql "$db" 'insert into t values (4); commit;' >/dev/null &&
        to_merge_state "$db" ;;
    replica-read-only) fb gfix -user "$KP_TEST_USER" -replica read_only "$db" ;;
    replica-read-write) fb gfix -user "$KP_TEST_USER" -replica read_write "$db" ;;
    *) echo "no such state: $state" >&2; return 1 ;;
  esac
}

# A fresh database for run $1 of the state, in that state; rows_made: its rows.
make_copy() {
  rows_made=3:6
  [[ $state == backup-merge ]] && rows_made=4:10
  local db=$work/$state.$1.fdb owner=$KP_TEST_USER size=8192
  [[ $state == page-size-16k ]] && size=16384
  [[ $state == another-owner ]] && owner=alice
  if [[ $state == backup-lock-copy ]]; then
    make_database "$owner" "$size" "$db.original"
  else
    make_database "$owner" "$size" "$db"
  fi || { echo "no database made for $state" >&2; return 1; }
  make_state "$db" || { echo "$state not made on $db" >&2; return 1; }
}

release() { [[ -z $holding ]] || { release_database; holding=; }; }

# The program as a user runs it where no window is to be had.
run_program() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u FIREBIRD "$program" "$target" >"$1.out" 2>"$1.err"
  echo $? >"$1.rc"
}
run_gfix() {
  fb gfix -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" -mode read_only "$target" >"$1.out" 2>&1
  echo $? >"$1.rc"
}

shown() {  # what the run $1 showed: switched, warned, refused (status 1) or the status
  case $(cat "$1.rc") in
    0) if grep -q '^Warnung: ' "$1.out"; then echo warned; else echo switched; fi ;;
    1) echo refused ;;
    *) echo "status $(cat "$1.rc")" ;;
  esac
}
read_only_now() { [[ $(attributes "$target") == *"read only"* ]]; }

# Replication came with Firebird 4 (gfix -z: "gfix version LI-V4.0.5...").
replicas=
fb gfix -z 2>&1 | grep -qE 'V([4-9]|[1-9][0-9])\.' && replicas=yes

for state in "${states[@]}"; do
  [[ -n ${expected[$state]:-} ]] || { fail "no such state: $state"; continue; }
  echo "=== $state"
  if [[ $state == replica-* && -z $replicas ]]; then
    echo "      skipped: this Firebird has no replication ($(fb gfix -z 2>&1 | head -1))"
    continue
  fi
  base=$work/$state

  # gfix, the reference.
  gfix_read_only=
  if make_copy gfix; then
    run_gfix "$base.gfix"
    release
    gfix_read_only=no
    read_only_now && gfix_read_only=yes
    echo "      gfix -mode read_only: status $(cat "$base.gfix.rc"), read-only afterwards: $gfix_read_only" \
      "$(head -c 200 "$base.gfix.out" | tr '\n' ' ')"
  else
    fail "$state: made for gfix"
  fi

  if ! make_copy program; then
    fail "$state: made for the program"
    release
    continue
  fi
  # Nothing attaches before the program: an attachment ends a merge state.
  attributes_before=$(attributes "$target")
  run_program "$base.program"
  release
  shown=$(shown "$base.program")
  echo "      the program: $shown; $(tr '\n' ' ' <"$base.program.out")"
  check "$state: the program shows $shown, as it must (${expected[$state]})" equal "${expected[$state]}" "$shown"
  if read_only_now; then
    check "$state: read-only afterwards, and the program said so" [ "$(cat "$base.program.rc")" = 0 ]
  else
    check "$state: not read-only afterwards, and the program said so" [ "$(cat "$base.program.rc")" != 0 ]
  fi
  if [[ $shown != refused ]]; then
    # The same request to the same engine: the same access mode, whatever gfix reported.
    check "$state: gfix left it read-only too" equal yes "${gfix_read_only:-}"
    continue
  fi
  check "$state: the attributes unchanged ($attributes_before)" equal "$attributes_before" "$(attributes "$target")"
  case $state in
    shutdown-full) check "$state: gfix -online after the program" fb gfix -user "$KP_TEST_USER" -online "$target" ;;
    backup-*)
      ending=-N
      [[ $state == backup-lock-copy ]] && ending=-F
      check "$state: nbackup $ending ends the backup after the program" fb nbackup -U "$KP_TEST_USER" $ending "$target"
      check "$state: no backup state left" eval '[[ $(attributes "$target") != *backup* ]]'
      ;;
    replica-*)
      check "$state: gfix -replica none after the program" fb gfix -user "$KP_TEST_USER" -replica none "$target"
      check "$state: no replica left" eval '[[ $(attributes "$target") != *replica* ]]'
      ;;
  esac
  check "$state: the rows as made ($rows_made)" equal "$rows_made" "$(rows "$target")"
  if [[ $state == backup-* || $state == replica-* ]]; then
    run_program "$base.again"
    check "$state: switched then" equal switched "$(shown "$base.again")"
    check "$state: read-only then" read_only_now
  fi
done

finish_checks database_states
