#!/bin/bash
# A private Firebird server for tests, and a client root that reaches it:
# Firebird 3 on Debian 12, Firebird 4 on Debian 13 (inside a root of that
# release, tests/packaging/trixie_host.sh), whichever this system's server is.
#
#   fbserver.sh start <dir> <port|auto> [password]
#                                    build <dir>/server and <dir>/client, start
#                                    the server on 127.0.0.1:<port>, and
#                                    return once it listens there
#   fbserver.sh stop <dir>           stop that server and wait until it is gone
#
# With "auto" the server takes a loopback port that nothing else holds, so
# that runs beside each other never meet; a number is an override, and fails
# loudly where something else holds it. Either way <dir>/port holds the port
# the server listens on, and the client root's firebird.conf names it.
#
# <dir>/server is the server's own root: links to the installed Firebird files
# (on Firebird 4 its plugins hard links or copies),
# its own firebird.conf (the port, 127.0.0.1 only), and its own security
# database in which SYSDBA has the program's password (tests/support/
# credentials.sh) unless another is given, logged in with the version's
# default: Srp on Firebird 3, Srp256 on Firebird 4. <dir>/client is a root
# for client processes: with FIREBIRD=<dir>/client the local service name
# "service_mgr" and plain database paths go to this server (Providers =
# Remote, Loopback) instead of the in-process engine.
#
# Nothing outside <dir> is written, except what the Firebird build itself puts
# in /var/log/firebird. The server's pid is in <dir>/server.pid and its output
# in <dir>/server.out. Starting again after a stop reuses <dir> and builds the
# security database anew.
set -eu

# Debian 13 keeps each Firebird's programs in /usr/lib/firebird/<version>/bin
# and puts wrappers on PATH that set FIREBIRD to the installed root, which
# would take a server or a tool away from its private root; Debian 12 has
# Firebird 3's programs themselves on PATH.
if [[ -x /usr/lib/firebird/4.0/bin/firebird ]]; then
  FB_VERSION=4.0
  SERVER=/usr/lib/firebird/4.0/bin/firebird
  ISQL=/usr/lib/firebird/4.0/bin/isql-fb
  AUTH=Srp256
  # It loads plugins from the root it is given, and only from files that
  # are no links: a link's target is not the module it asked for.
  PLUGINS_IN_ROOT=yes
else
  FB_VERSION=3.0
  SERVER=/usr/sbin/firebird
  ISQL=isql-fb
  AUTH=Srp
  PLUGINS_IN_ROOT=
fi
FB_HOME=/usr/lib/x86_64-linux-gnu/firebird/$FB_VERSION
SECURITY_SQL=/usr/share/firebird/$FB_VERSION/security.sql
SECURITY_DB=security${FB_VERSION%%.*}.fdb
source "$(dirname "$0")/../support/credentials.sh"
PASSWORD=$KP_TEST_PASSWORD

usage() {
  echo "usage: $0 start <dir> <port> [password] | stop <dir>" >&2
  exit 2
}

# A root with everything of the installed one except the two files we write.
make_root() {
  local root=$1
  mkdir -p "$root"
  local entry
  for entry in "$FB_HOME"/*; do
    case "$(basename "$entry")" in
      firebird.conf | databases.conf) ;;
      plugins) if [[ -n $PLUGINS_IN_ROOT ]]; then
          # Hard links where the file system allows them, copies elsewhere.
          [[ -d $root/plugins ]] || cp -al "$entry" "$root/plugins" 2>/dev/null || cp -a "$entry" "$root/plugins"
        else
          ln -sfn "$entry" "$root/plugins"
        fi ;;
      *) ln -sfn "$entry" "$root/$(basename "$entry")" ;;
    esac
  done
}

port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A loopback port that no socket holds now, as the system hands them out.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Whether process $1 listens on 127.0.0.1:$2. Firebird does not end where its
# port is taken: it only logs that, and another program would answer there.
listens_on() {
  local inode
  for inode in $(awk -v local="0100007F:$(printf '%04X' "$2")" \
                   '$2 == local && $4 == "0A" { print $10 }' /proc/net/tcp); do
    find "/proc/$1/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q . && return 0
  done
  return 1
}

start() {
  local dir port attempt
  dir=$(realpath -m "$1")
  PASSWORD=${3:-$PASSWORD}
  if [[ $2 != auto ]]; then
    [[ $2 =~ ^[0-9]+$ ]] || usage
    start_on "$dir" "$2"
    return
  fi
  # Between choosing a free port and the server's bind another program may
  # take it; then the server does not listen there, and another port is chosen.
  mkdir -p "$(dirname "$dir")"
  local rc
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    # In a subshell of its own, so that every failing step still ends the try.
    set +e
    (set -e; start_on "$dir" "$port") 2>"$dir.err"
    rc=$?
    set -e
    ((rc != 0)) || { rm -f "$dir.err"; return 0; }
  done
  cat "$dir.err" >&2
  rm -f "$dir.err"
  exit 1
}

# Starts the server on port $2; fails where it does not come to listen there.
start_on() {
  local dir=$1 port=$2
  local server=$dir/server client=$dir/client
  # A server left running in <dir> by an interrupted run is ours: end it first.
  stop "$dir"
  if port_answers "$port"; then
    echo "fbserver: port $port is taken" >&2
    return 1
  fi
  mkdir -p "$dir/lock" "$dir/tmp"

  make_root "$server"
  cat >"$server/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
AuthServer = $AUTH
UserManager = Srp
SecurityDatabase = $server/$SECURITY_DB
CONF
  cat >"$server/databases.conf" <<CONF
security.db = $server/$SECURITY_DB
{
  RemoteAccess = false
}
CONF

  # Built afresh at each start, embedded, under the server's own root: its
  # SecurityDatabase names this file, so the user is written here and the
  # installed security database is never opened.
  rm -f "$server/$SECURITY_DB"
  env FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    "$ISQL" -q >/dev/null <<SQL
create database '$server/$SECURITY_DB';
commit;
SQL
  env FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    "$ISQL" -q -user SYSDBA -i "$SECURITY_SQL" "$server/$SECURITY_DB" >/dev/null
  env FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    "$ISQL" -q -user SYSDBA "$server/$SECURITY_DB" >/dev/null <<SQL
create or alter user $KP_TEST_USER password '$PASSWORD' using plugin Srp;
commit;
SQL

  make_root "$client"
  cat >"$client/firebird.conf" <<CONF
Providers = Remote, Loopback
RemoteServicePort = $port
CONF
  : >"$client/databases.conf"

  FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    setsid "$SERVER" </dev/null >"$dir/server.out" 2>&1 &
  echo $! >"$dir/server.pid"

  local pid
  pid=$(cat "$dir/server.pid")
  for _ in $(seq 300); do
    if listens_on "$pid" "$port"; then
      echo "$port" >"$dir/port"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "fbserver: the server ended at start:" >&2
      cat "$dir/server.out" >&2
      return 1
    fi
    # Something else took the port after all: the server will not get it.
    if port_answers "$port" && ! listens_on "$pid" "$port"; then
      echo "fbserver: port $port is taken" >&2
      stop "$dir"
      return 1
    fi
    sleep 0.1
  done
  echo "fbserver: the server does not listen on port $port" >&2
  stop "$dir"
  return 1
}

stop() {
  local dir
  dir=$(realpath -m "$1")
  [ -f "$dir/server.pid" ] || return 0
  local pid
  pid=$(cat "$dir/server.pid")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    for _ in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid"
    fi
  fi
  rm -f "$dir/server.pid" "$dir/port"
}

[ $# -ge 2 ] || usage
case "$1" in
  start) [ $# -eq 3 ] || [ $# -eq 4 ] || usage; start "${@:2}" ;;
  stop) [ $# -eq 2 ] || usage; stop "$2" ;;
  *) usage ;;
esac
