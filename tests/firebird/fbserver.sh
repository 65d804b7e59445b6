#!/bin/bash
# A private Firebird 3 server for tests, and a client root that reaches it.
#
#   fbserver.sh start <dir> <port|auto> [password]
#                                    build <dir>/server and <dir>/client, start
#                                    /usr/sbin/firebird on 127.0.0.1:<port>, and
#                                    return once it listens there
#   fbserver.sh stop <dir>           stop that server and wait until it is gone
#
# With "auto" the server takes a loopback port that nothing else holds, so
# that runs beside each other never meet; a number is an override, and fails
# loudly where something else holds it. Either way <dir>/port holds the port
# the server listens on, and the client root's firebird.conf names it.
#
# <dir>/server is the server's own root: links to the installed Firebird files,
# its own firebird.conf (the port, 127.0.0.1 only), and its own security
# database in which SYSDBA has the program's password (tests/support/
# credentials.sh) unless another is given. <dir>/client is a root for client
# processes: with FIREBIRD=<dir>/client the local service name "service_mgr"
# and plain database paths go to this server (Providers = Remote, Loopback)
# instead of the in-process engine.
#
# Nothing outside <dir> is written, except what the Firebird build itself puts
# in /var/log/firebird. The server's pid is in <dir>/server.pid and its output
# in <dir>/server.out. Starting again after a stop reuses <dir> and builds the
# security database anew.
set -eu

FB_HOME=/usr/lib/x86_64-linux-gnu/firebird/3.0
SECURITY_SQL=/usr/share/firebird/3.0/security.sql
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
AuthServer = Srp
UserManager = Srp
SecurityDatabase = $server/security3.fdb
CONF
  cat >"$server/databases.conf" <<CONF
security.db = $server/security3.fdb
{
  RemoteAccess = false
}
CONF

  # Built afresh at each start, embedded, under the server's own root: its
  # SecurityDatabase names this file, so the user is written here and the
  # installed security database is never opened.
  rm -f "$server/security3.fdb"
  env FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    isql-fb -q >/dev/null <<SQL
create database '$server/security3.fdb';
commit;
SQL
  env FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    isql-fb -q -user SYSDBA -i "$SECURITY_SQL" "$server/security3.fdb" >/dev/null
  env FIREBIRD="$server" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    isql-fb -q -user SYSDBA "$server/security3.fdb" >/dev/null <<SQL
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
    setsid /usr/sbin/firebird </dev/null >"$dir/server.out" 2>&1 &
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
