#!/usr/bin/env bash
# Runs a command where this machine runs i386 Linux programs: in a user, mount
# and PID namespace of its own, with a binfmt_misc instance of that user
# namespace's own, in which i386 ELF files are registered for a static
# qemu-i386. This machine's kernel runs no 32-bit code; the registration and
# the instance are invisible outside and end with the namespace, so outside
# 32-bit code is still refused and nothing system-wide changes.
#   namespace.sh <static qemu-i386> <command> [argument...]
# The user namespace maps every id to itself (written by this script, which
# is root outside), so that files in a Debian root keep their owners and
# apt and dpkg work there as root. The command is an ordinary child of the
# namespace's first process; whatever it leaves running ends with it.
# The F flag makes the kernel open qemu when it is registered, so it runs
# for programs in a chroot where no qemu lies.
set -euo pipefail
qemu=$1
shift
[[ -x $qemu ]] || { echo "namespace.sh: no qemu-i386 at $qemu" >&2; exit 125; }
[[ $(id -u) == 0 ]] || { echo "namespace.sh: must run as root (it writes the namespace's id maps)" >&2; exit 125; }

gate=$(mktemp -d)
mkfifo -m 600 "$gate/go"
# i386 ELF executables and position-independent ones (e_type 2 or 3).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
unshare --user --mount --propagation private --pid --fork --kill-child -- bash -c '
  gate=$1 entry=$2; shift 2
  read -r _ <"$gate/go"
  mount -t proc proc /proc || exit 125
  mount -t binfmt_misc kp-binfmt /proc/sys/fs/binfmt_misc || exit 125
  printf "%s" "$entry" >/proc/sys/fs/binfmt_misc/register || exit 125
  "$@"
  exit $?' namespace "$gate" ":kp-i386:M::$magic:$mask:$qemu:F" "$@" &
ns=$!
# The namespace's first process takes no signal but SIGKILL from out here;
# whoever ends this script ends the namespace, and all in it, with it.
end_namespace() {
  local first
  first=$(cat "/proc/$ns/task/$ns/children" 2>/dev/null) || true
  [[ -z $first ]] || kill -KILL $first 2>/dev/null
}
trap 'end_namespace; rm -rf "$gate"; exit 143' TERM INT HUP
# The maps can be written once the namespace exists; its first process waits
# at the gate until then.
for _ in $(seq 500); do
  [[ $(readlink "/proc/$ns/ns/user" 2>/dev/null) == "$(readlink /proc/self/ns/user)" ]] || break
  sleep 0.01
done
if ! { echo '0 0 4294967295' >"/proc/$ns/uid_map" && echo '0 0 4294967295' >"/proc/$ns/gid_map"; }; then
  echo "namespace.sh: cannot write the namespace's id maps" >&2
  kill "$ns" 2>/dev/null
fi
echo go >"$gate/go"
status=0
wait "$ns" || status=$?
rm -rf "$gate"
exit $status
