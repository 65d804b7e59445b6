#!/bin/bash
# make_db.sh <path>: create an empty Firebird database at <path> with the
# in-process engine, whatever FIREBIRD points at, so no server is needed.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 <path>" >&2; exit 2; }
path=$1
case "$path" in
  *"'"*) echo "make_db: a quote in the path is not supported" >&2; exit 2 ;;
esac
# An ordinary account may not use Firebird's lock directory (it belongs to the
# firebird group); the engine then gets a private one for this one call.
lock=
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -d /tmp/firebird ] && ! { [ -w /tmp/firebird ] && [ -x /tmp/firebird ]; }; then
  lock=$(mktemp -d)
  trap 'rm -rf "$lock"' EXIT
  export FIREBIRD_LOCK=$lock
fi
echo "create database '$path'; commit;" | env -u FIREBIRD isql-fb -q
[ -f "$path" ]
