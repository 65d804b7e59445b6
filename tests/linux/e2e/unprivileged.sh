#!/usr/bin/env bash
# An ordinary account switches a database of its own while Firebird's lock
# directory is as the packages leave it, closed to the account; a lock
# directory that is not the account's own is refused.
source "$(dirname "$0")/lib.sh"

case_unprivileged() {
  local uid home cases entry name environment expected lock db
  skip_unless_locks_closed_to_nobody
  prepare_for_nobody
  as_nobody xdpyinfo >/dev/null 2>&1 || fail "nobody cannot reach the X server $DISPLAY"
  uid=$(id -u nobody)
  home=$WORK/home
  mkdir -p "$home"/{run,tmp,taken,linked}
  mkdir -m 0700 "$home/mine"
  chmod 0700 "$home/run"                                    # as logind makes it
  mkdir -m 0700 "$home/taken/firebird-$uid"                 # someone else's, made first
  chown -R nobody:nogroup "$home"
  chown root "$home/taken/firebird-$uid"
  ln -s "$home/mine" "$home/linked/firebird-$uid"           # the account's own, but a link
  # case | environment | expected outcome | the lock directory used
  cases=(
    "runtime|XDG_RUNTIME_DIR=$home/run TMPDIR=$home/tmp|green|$home/run/firebird"
    "temp|TMPDIR=$home/tmp|green|$home/tmp/firebird-$uid"
    "own-choice|FIREBIRD_LOCK=$home/mine TMPDIR=$home/tmp|green|$home/mine"
    "someone-elses|TMPDIR=$home/taken|red|"
    "link|TMPDIR=$home/linked|red|")
  for entry in "${cases[@]}"; do
    IFS='|' read -r name environment expected lock <<<"$entry"
    rm -rf "$home/run/firebird" "$home/tmp/firebird-$uid" "$home/mine"/*
    db=$home/$name.fdb
    make_db "$db"
    chown nobody:nogroup "$db"
    # shellcheck disable=SC2206
    RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups
            env -u XDG_RUNTIME_DIR -u FIREBIRD_LOCK -u FIREBIRD -u TMPDIR HOME="$home" $environment)
    if [[ $expected == green ]]; then
      expect_switched "$db" "$home" "$db"
      [[ $(stat -c '%U %a' "$lock") == "nobody 700" ]] || fail "$name: lock directory $(stat -c '%U %a' "$lock")"
      [[ -e $lock/fb_init ]] || fail "$name: the engine kept no lock file in $lock"
      [[ $name != own-choice || ! -e $home/tmp/firebird-$uid ]] ||
        fail "$name: a private directory was made although FIREBIRD_LOCK was set"
    else
      expect_failure_on "$db"
      ! is_read_only "$db" || fail "$name: switched with a lock directory that is not the account's"
      grep -q 'kein privates Verzeichnis' "$WORK/stderr" || fail "$name: no word on stderr"
      [[ $(stat -c %U "$home/taken/firebird-$uid") == root ]] || fail "$name: someone else's directory changed"
    fi
    echo "$name: $expected"
  done
}

run_case
