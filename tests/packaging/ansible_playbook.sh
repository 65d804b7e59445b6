#!/usr/bin/env bash
# The example playbook (examples/ansible/switch-read-only.yml) run for real:
# Debian's ansible-playbook over the local connection, on this machine, with
# the .deb that scripts/package.sh builds. The play copies and installs the
# package and runs the program in terminal mode; its exit status must reach
# the play as the playbook promises:
#  - a fresh database: the switch is "changed", the play succeeds, and fbstat
#    shows the database read-only afterwards;
#  - a file that is not a database: status 1 fails the play, the file keeps
#    every byte;
#  - a missing file: status 2 is reported and the play succeeds, or the play
#    fails when kestrum_patch_fail_when_missing is true; no file appears.
# A run after the first must not install the package again.
# Outcomes are read from ansible-playbook's exit status and what it prints
# (each task's result as JSON, the recap; tests/packaging/play_results.py),
# never by starting the program a second time. Ansible's home, temporary
# directories and configuration are private to the run (nothing under
# ~/.ansible or /etc). Installs to the system, so it needs root; it purges the
# package afterwards unless it was installed before, and removes the copy the
# play leaves in apt's cache unless that was there before. Another package
# test on this machine (the round trip, from any checkout) is waited for.
#   tests/packaging/ansible_playbook.sh [path/to/kestrum-patch_<version>_<arch>.deb]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
playbook=$root/examples/ansible/switch-read-only.yml

if (($# > 0)); then
  deb=$(realpath -- "$1")
else
  version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
  deb=$root/build/packages/${name}_${version}_$(dpkg --print-architecture).deb
fi
[[ $(id -u) -eq 0 ]] || { echo "ansible_playbook: the play installs a package, run it as root" >&2; exit 1; }
[[ -f $deb ]] || { echo "ansible_playbook: $deb is missing (scripts/package.sh builds it)" >&2; exit 1; }
command -v ansible-playbook >/dev/null || { echo "ansible_playbook: no ansible-playbook (scripts/deps/package.sh installs ansible-core)" >&2; exit 1; }

# The package is the system's: one package test at a time, whichever checkout
# it runs from, so that none installs or purges it under another.
exec {package_lock}>/run/lock/kestrum-patch-package-tests.lock
flock -w 1800 "$package_lock" || { echo "ansible_playbook: another package test still holds the package" >&2; exit 1; }

source "$root/tests/packaging/checks.sh"
installed_before=
is_installed "$name" && installed_before=1
# Where the playbook puts the package on the host.
cached=/var/cache/apt/archives/$(basename "$deb")
cached_before=
[[ -e $cached ]] && cached_before=1

work=$(mktemp -d)
cleanup() {
  if [[ -z $installed_before ]] && is_installed "$name"; then
    apt-get purge -y -q -o DPkg::Lock::Timeout=600 "$name" >/dev/null 2>&1 ||
      echo "ansible_playbook: could not purge $name" >&2
  fi
  [[ -n $cached_before ]] || rm -f "$cached"
  rm -rf "$work"
}
trap cleanup EXIT

# expect <description> <expected> <actual>: a check of one value.
expect() {
  if [[ $3 == "$2" ]]; then ok "$1: $2"; else fail "$1: $2 expected, got $3"; fi
}

# ------------------------------------------------------------ private Ansible
mkdir -p "$work/ansible"
export ANSIBLE_HOME=$work/ansible
export ANSIBLE_LOCAL_TEMP=$work/ansible/tmp
# With the local connection the "remote" side is this machine as well.
export ANSIBLE_REMOTE_TEMP=$work/ansible/remote-tmp
export ANSIBLE_CONFIG=$work/ansible/ansible.cfg
# Task results as JSON (shown with -v): ansible-core alone has no JSON callback
# for the whole run. Debian's own interpreter is the one the apt module finds
# python3-apt in.
cat >"$ANSIBLE_CONFIG" <<EOF
[defaults]
inventory = $work/ansible/inventory
callback_result_format = json
nocolor = True
retry_files_enabled = False
interpreter_python = /usr/bin/python3
EOF
echo "localhost ansible_connection=local" >"$work/ansible/inventory"
# Anything Ansible writes to root's home would show up as newer than this.
touch "$work/started"

# play <label> <database> [ansible-playbook options...]: runs the playbook on
# <database>; what it prints goes to $work/<label>.out, and PLAY_STATUS is
# ansible-playbook's exit status.
play() {
  local label=$1 database=$2; shift 2
  # FIREBIRD from a caller would send the program to another root; the engine
  # in-process is the one the database was made with.
  env -u FIREBIRD LC_ALL=C.UTF-8 ansible-playbook -v "$playbook" \
    -e "kestrum_patch_deb=$deb" -e "kestrum_patch_database=$database" "$@" \
    >"$work/$label.out" 2>&1
  PLAY_STATUS=$?
}
# result <label> <task name> <field>: localhost's value of <field> in the
# result of the named task, as JSON; "absent" when the play ended before it.
result() { "$root/tests/packaging/play_results.py" "$work/$1.out" "$2" "$3"; }
# state <label> <task name>: changed, ok, skipped, failed, or absent when the
# play ended before the task.
state() {
  case $(result "$1" "$2" status) in
    '"changed"') echo changed ;;
    '"ok"') echo ok ;;
    '"skipping"') echo skipped ;;
    '"fatal"' | '"failed"') echo failed ;;
    *) echo absent ;;
  esac
}
recap() { "$root/tests/packaging/play_results.py" "$work/$1.out" --recap "$2"; }

switch="Switch the database to read-only"
install="Install the package and its dependencies"
report="Report a missing database"
fail_missing="Fail on a missing database when asked to"

# ---------------------------------------------------------------- the files
mkdir -p "$work/db"
fresh=$work/db/fresh.fdb
not_a_database=$work/db/notes.fdb
missing=$work/db/missing.fdb
"$root/tests/firebird/make_db.sh" "$fresh" >/dev/null
for i in $(seq 400); do echo "line $i: plain text, not a Firebird database"; done >"$not_a_database"
not_a_database_sum=$(sha256sum <"$not_a_database")
check "the fresh database is writable before the play" is_writable "$fresh"

# ---------------------------------------------------------------- the plays
# Each case: the file, whether a missing file fails the play, then what must
# come of it: ansible-playbook's exit status (2: a host failed), the program's
# status as the switch task registered it, what became of the switch task,
# the recap's count of failed tasks on localhost, and what became of the
# report and the fail-when-missing tasks.
echo "=== $playbook with $deb"
cases=(
  # label         file             fail-when-missing  status  rc  switch   failed  report   fail
  "fresh          $fresh           false              0       0   changed  0       skipped  skipped"
  "not-a-database $not_a_database  false              2       1   failed   1       absent   absent"
  "missing        $missing         false              0       2   ok       0       ok       skipped"
  "missing-fails  $missing         true               2       2   ok       1       skipped  failed"
)
first=1
for row in "${cases[@]}"; do
  read -r label file fail_when_missing status rc switch_state recap_failed report_state fail_state <<<"$row"
  failures_before=$failures
  play "$label" "$file" -e "kestrum_patch_fail_when_missing=$fail_when_missing"
  if ! grep -q '^PLAY RECAP' "$work/$label.out"; then
    fail "$label: ansible-playbook ran no play (status $PLAY_STATUS)"
    cat "$work/$label.out"
    continue
  fi
  expect "$label: ansible-playbook's exit status" "$status" "$PLAY_STATUS"
  expect "$label: the program's status as the play registered it" "$rc" "$(result "$label" "$switch" rc)"
  expect "$label: the switch task" "$switch_state" "$(state "$label" "$switch")"
  expect "$label: failed tasks in the recap" "$recap_failed" "$(recap "$label" failed)"
  expect "$label: the report of a missing file" "$report_state" "$(state "$label" "$report")"
  expect "$label: the fail-when-missing task" "$fail_state" "$(state "$label" "$fail_missing")"
  if ((first)); then
    check "$label: the play installed $name" is_installed "$name"
  else
    expect "$label: the install task changed the system" false "$(result "$label" "$install" changed)"
  fi
  first=0
  ((failures == failures_before)) || cat "$work/$label.out"
done

check "the report names the missing file" \
  grep -qF "$missing is missing on localhost" <<<"$(result missing "$report" msg)"
check "the fresh database is read-only after the play" is_read_only "$fresh"
check "the file that is not a database kept every byte" [ "$(sha256sum <"$not_a_database")" = "$not_a_database_sum" ]
check "no file appeared where the missing one was asked for" [ ! -e "$missing" ]
check "nothing written under ~/.ansible" bash -c "[ -z \"\$(find ~/.ansible -newer '$work/started' 2>/dev/null)\" ]"

finish_checks ansible_playbook
