# shellcheck shell=bash
# A Debian root with nothing but apt, for the tests that install the packages
# as a user of a release would (minimal_host.sh: Debian 12; trixie_host.sh:
# Debian 13). It is made with `mmdebstrap --variant=apt` from this machine's
# own mirrors (main only), cached as build/minimal-root/<release>-apt.tar for
# a week, and unpacked afresh for every run. Every command in it runs under
# chroot in mount and PID namespaces of its own, so what is mounted for it
# (/proc, /dev/shm) and whatever it leaves running end with it; nothing on
# this machine is installed, mounted or changed, and its apt sources stay as
# they are.
# The sourcing script sets $root (the checkout), $work (its temporary
# directory) and $me (its name in messages), sources checks.sh, and calls
# root_cleanup as it leaves. The root is $rootfs.

rootfs=$work/root
root_cache_days=7

# The suites this machine installs from, as "<uri> <suite> <components>"
# lines: deb822 files and sources.list alike.
host_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+)[[:space:]]+(.*)$/\2 \3 \4/p' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # One line per stanza: "uris|suites|components|types|enabled".
    awk -v RS= -F '\n' '{
      uris = suites = comps = types = ""; enabled = "yes"
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^#/) continue
        split($i, kv, ":[[:space:]]*"); key = tolower(kv[1]); value = substr($i, length(kv[1]) + 2)
        sub(/^[[:space:]]+/, "", value)
        if (key == "uris") uris = value; else if (key == "suites") suites = value
        else if (key == "components") comps = value; else if (key == "types") types = value
        else if (key == "enabled") enabled = tolower(value)
      }
      if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no") {
        n = split(uris, u, /[[:space:]]+/); m = split(suites, s, /[[:space:]]+/)
        for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b], comps
      }
    }' "$file"
  done
}

# This machine's Debian 12 suites with main, as apt lines for release $1: the
# same mirrors, each suite named for the release (bookworm-updates becomes
# trixie-updates).
release_sources() {
  local release=$1 uri suite components
  while read -r uri suite components; do
    [[ $suite =~ ^bookworm(-updates|-security|/updates)?$ && " $components " == *" main "* ]] || continue
    echo "deb $uri $release${BASH_REMATCH[1]} main"
  done < <(host_sources)
}

# Whether the mirror of apt line $1 serves its suite, asked with apt's own
# downloader.
mirror_serves() {
  local uri suite
  read -r _ uri suite _ <<<"$1"
  /usr/lib/apt/apt-helper download-file "$uri/dists/$suite/InRelease" "$work/InRelease" >/dev/null 2>&1
  local served=$?
  rm -f "$work/InRelease"
  return $served
}

# The command that mmdebstrap runs under: private mount and PID namespaces,
# which take what it mounts into the tree along when they end, however they
# end. A root whose packages are not for this machine's processor is made
# under tests/wine32/namespace.sh instead, which adds the emulation.
root_maker=(unshare --mount --propagation private --pid --fork)

# Makes the cached root build/minimal-root/<name>.tar of release $2 where it
# is older than a week or was made from other mirrors than this machine's
# now or with other options; the remaining arguments go to mmdebstrap (--variant=apt where none is
# given). For a release other than this machine's, its -updates and -security
# suites are taken where the mirrors serve them. Sets $cache to the tarball
# and holds its lock in $cache_lock until unlock_cached_root.
#   cached_root <name> <release> [mmdebstrap option...]
cached_root() {
  local name=$1 release=$2 line
  shift 2
  cache=$root/build/minimal-root/$name.tar
  # The mirror lines the cached root was made for, to notice a changed archive.
  local cache_sources=${cache%.tar}.sources
  local lines=() mirrors=() given=("$@") options=("$@")
  [[ " ${options[*]} " == *" --variant="* ]] || options=(--variant=apt "${options[@]}")
  mapfile -t lines < <(release_sources "$release")
  if ((${#lines[@]} == 0)); then
    echo "$me: this machine's apt sources name no bookworm suite with main" >&2
    return 1
  fi
  mkdir -p "$(dirname "$cache")"
  exec {cache_lock}>"$cache.lock"
  flock -w 1200 "$cache_lock" || { echo "$me: another run is still making $cache" >&2; return 1; }
  if [[ -f $cache && -n $(find "$cache" -mtime -"$root_cache_days") ]] &&
     [[ $(printf '%s\n' "${lines[@]}" "${given[@]}") == "$(cat "$cache_sources" 2>/dev/null)" ]]; then
    echo "$me: reusing $cache"
    return 0
  fi
  for line in "${lines[@]}"; do
    if [[ $line == "deb "*" $release main" || $release == bookworm ]] || mirror_serves "$line"; then
      mirrors+=("$line")
    fi
  done
  echo "$me: making $cache from: ${mirrors[*]}"
  local started=$SECONDS
  if ! "${root_maker[@]}" mmdebstrap --quiet --mode=root --format=tar "${options[@]}" \
         "$release" "$work/$name.tar" "${mirrors[@]}"; then
    echo "$me: mmdebstrap failed" >&2
    return 1
  fi
  mv "$work/$name.tar" "$cache"
  printf '%s\n' "${lines[@]}" "${given[@]}" >"$cache_sources"
  echo "$me: made in $((SECONDS - started)) s"
}

unlock_cached_root() {
  flock -u "$cache_lock"
  exec {cache_lock}>&-
}

# Unpacks release $1's root with nothing but apt into $rootfs, making it
# first where needed (cached_root, as build/minimal-root/<release>-apt.tar).
make_root() {
  local release=$1
  cached_root "$release-apt" "$release" || return 1
  mkdir "$rootfs"
  # Numeric owners: the root's accounts are not this machine's.
  tar -C "$rootfs" --numeric-owner -xf "$cache" || { echo "$me: cannot unpack $cache" >&2; return 1; }
  unlock_cached_root

  mkdir -p "$rootfs/tmp" "$rootfs/dev/shm" "$rootfs/proc" "$rootfs/srv/pkg" "$rootfs/srv/db"
  chmod 1777 "$rootfs/tmp"
  rm -f "$rootfs/etc/resolv.conf"
  cp -L /etc/resolv.conf "$rootfs/etc/resolv.conf"
  # What Debian's installer writes, and the Firebird client needs to reach a
  # server at "localhost".
  printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$rootfs/etc/hosts"
  # A package that starts a service would leave it running from the tree.
  printf '#!/bin/sh\nexit 101\n' >"$rootfs/usr/sbin/policy-rc.d"
  chmod 755 "$rootfs/usr/sbin/policy-rc.d"
}

# Runs a command in the root. bash stays PID 1 of the new PID namespace, so
# the command is an ordinary process, and everything it starts ends with it.
in_root() {
  unshare --mount --propagation private --pid --fork -- bash -c '
    r=$1; shift
    mount -t proc proc "$r/proc" && mount -t tmpfs -o mode=1777,nosuid,nodev shm "$r/dev/shm" || exit 125
    chroot "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
    status=$?
    exit $status' in_root "$rootfs" "$@"
}

# The same as nobody, with nothing of the caller's environment but what is
# named (NAME=value arguments before the command).
as_nobody_in_root() {
  in_root setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME=/ "$@"
}

installed() { in_root dpkg-query -W -f='${binary:Package}\n' | sort; }

# Copies a .deb into the root, where apt can read it.
deb_in_root() {
  cp "$1" "$rootfs/srv/pkg/"
  chmod 644 "$rootfs/srv/pkg/$(basename "$1")"
  echo "/srv/pkg/$(basename "$1")"
}

# apt-get with the remaining arguments in the root; the packages it added go
# to $work/added-$1, its output to $work/apt-$1.log.
apt_adding() {
  local name=$1
  shift
  installed >"$work/before-$name"
  in_root apt-get -q "$@" >"$work/apt-$name.log" 2>&1
  local status=$?
  installed >"$work/after-$name"
  comm -13 "$work/before-$name" "$work/after-$name" >"$work/added-$name"
  ((status == 0)) || cat "$work/apt-$name.log"
  return $status
}

# The installed size of the root's packages named in file $1, in whole MiB.
installed_mib() {
  [[ -s $1 ]] || { echo 0; return; }
  in_root dpkg-query -W -f='${Installed-Size}\n' $(cat "$1") | awk '{ s += $1 } END { printf "%d\n", (s + 512) / 1024 }'
}

# Toolkit packages by name among those in file $1; the libx* that are not X
# (XML, XSLT, hashing, ...) are let through.
no_toolkit_in() {
  local toolkit='qt|^libx|^x11-|xkb|^xorg|wayland|mesa|^lib(gl|egl|gles|glx|opengl)([0-9-]|vnd|api)|^libdrm|llvm|^libgbm|vulkan|fontconfig|freetype|^fonts-|gtk'
  local not_toolkit='^libx(ml|slt|xhash|tables|apian|erces)'
  local found
  found=$(grep -E "$toolkit" "$1" | grep -vE "$not_toolkit")
  [[ -z $found ]] || { sed 's/^/      toolkit package: /' <<<"$found"; return 1; }
}

# Prints the run's standard output and error (files $1.out and $1.err) as
# the reason a check failed.
show_run() {
  sed 's/^/      stdout: /' "$1.out"
  sed 's/^/      stderr: /' "$1.err"
}

# The window's package added with `apt-get install --no-install-recommends`,
# as many servers and images are set up: what it depends on must be enough
# for a window. As nobody, on a private Xvfb of this machine (reached through
# its abstract socket), the program draws its window (its trace shows the
# first paint), closes it by itself with status 0, and database $2 (a path
# in the root, writable by nobody) is read-only afterwards, as the sourcing
# script's database_read_only tells.
#   window_case <window .deb> <database> <display: auto or a number>
window_case() {
  local window_deb=$1 database=$2 display=$3 name=kestrum-patch
  echo "=== apt-get install --no-install-recommends ./$(basename "$window_deb"), a window under Xvfb"
  local started=$SECONDS
  if apt_adding window install -y --no-install-recommends "$(deb_in_root "$window_deb")"; then
    ok "apt-get install --no-install-recommends ($((SECONDS - started)) s)"
  else
    fail "apt-get install --no-install-recommends"
  fi
  check "$name-qt is installed" grep -q "^$name-qt\(:.*\)\?$" "$work/added-window"
  echo "      apt added $(wc -l <"$work/added-window") packages for the window"

  if ! "$root/tests/support/xvfb.sh" start "$display" 1366x768 "$work/xvfb" >/dev/null; then
    fail "a private Xvfb on :$display"
    return
  fi
  display=$(cat "$work/xvfb/display")
  # SIGKILL: a window that never closes must not pass for one that did.
  in_root timeout -s KILL 120 setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME=/ DISPLAY=":$display" KESTRUM_PATCH_TRACE=1 "$name" "$database" \
    >"$work/window.out" 2>"$work/window.err"
  local rc=$? before=$failures
  check "the window closed itself with status 0 (was $rc)" [ "$rc" = 0 ]
  check "it drew a window (its trace shows the first paint)" grep -q 'trace .* first paint$' "$work/window.err"
  check "no line that there is no window" bash -c "! grep -q '^$name: kein Fenster: ' '$work/window.err'"
  check "nothing on standard output, as with a window" [ ! -s "$work/window.out" ]
  ((failures == before)) || show_run "$work/window"
  check "the database is read-only afterwards" database_read_only "$database"
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"
}

# Without an engine: the engine package of Firebird $1 ("3.0", "4.0") removed
# (and whatever needs it), and the client's server port made one where
# nothing listens, so that no server of this machine answers either. The
# program, as nobody without a display, on database $2 (a path in the root):
# not switched, with the client's words and one line that names the package.
# The reason's lines go to $work/no-engine.reason.
#   no_engine_case <version> <database>
no_engine_case() {
  local version=$1 database=$2 name=kestrum-patch
  local package=firebird$version-server-core
  echo "=== without an engine: $package removed, no server on the client's port"
  if in_root apt-get -q remove -y "$package" >"$work/apt-remove.log" 2>&1; then
    ok "apt-get remove $package"
  else
    fail "apt-get remove $package"
    cat "$work/apt-remove.log"
  fi
  # The port as an administrator sets it: where the configuration names
  # one (Debian 13's service-port.conf), there; in firebird.conf otherwise.
  local port conf=$rootfs/etc/firebird/$version
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  if grep -qs '^RemoteServicePort' "$conf"/*.conf; then
    sed -i "s/^RemoteServicePort.*/RemoteServicePort = $port/" $(grep -ls '^RemoteServicePort' "$conf"/*.conf)
  else
    echo "RemoteServicePort = $port" >>"$conf/firebird.conf"
  fi
  as_nobody_in_root "$name" "$database" >"$work/no-engine.out" 2>"$work/no-engine.err"
  local rc=$? before=$failures
  sed -n '3,$p' "$work/no-engine.out" | sed '1s/^Grund: //' >"$work/no-engine.reason"
  check "exit status 1 (was $rc)" [ "$rc" = 1 ]
  check "stdout names the file and the outcome" \
    [ "$(sed -n 1,2p "$work/no-engine.out")" = "Datei: $database"$'\n''Ergebnis: NICHT KORRIGIERT' ]
  check "the reason begins with the client's words" \
    grep -q '^Unable to complete network request to host "localhost"' "$work/no-engine.reason"
  check "its last line says what brings an engine" [ "$(tail -1 "$work/no-engine.reason")" = \
    "kein Firebird-Server antwortet auf diesem Rechner, und keine eingebettete Firebird-Engine ist installiert; unter Debian bringt sie das Paket $package mit" ]
  ((failures == before)) || show_run "$work/no-engine"
}

# Runs a command of this machine's, not in the root, in namespaces like
# in_root's with the root's /proc and /dev/shm mounted: for autopkgtest,
# whose chroot runner enters the root for each command it runs there.
around_root() {
  unshare --mount --propagation private --pid --fork -- bash -c '
    r=$1; shift
    mount -t proc proc "$r/proc" && mount -t tmpfs -o mode=1777,nosuid,nodev shm "$r/dev/shm" || exit 125
    "$@"
    status=$?
    exit $status' around_root "$rootfs" "$@"
}

# The packages that apt in roots downloaded before, kept for the next roots
# until the cached root is made anew.
kept_archives=$root/build/minimal-root/archives

# Links this machine's downloaded packages and those kept from earlier roots
# into the root's apt cache, where they lie on the root's filesystem (the
# sourcing script's $work under build/ puts it there): apt takes a cached
# package only where it has the checksum that the archive's index names, and
# fetches the others.
offer_archives() {
  local archives=$rootfs/var/cache/apt/archives from
  mkdir -p "$archives/partial"
  for from in "$kept_archives" /var/cache/apt/archives; do
    [[ -d $from ]] || continue
    find "$from" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$archives" {} + 2>/dev/null || true
  done
}

# Keeps what apt downloaded in the root for the roots after it.
keep_archives() {
  mkdir -p "$kept_archives"
  [[ $(find "$kept_archives" -maxdepth 0 -newer "$root/build/minimal-root/bookworm-apt.tar" 2>/dev/null) ]] ||
    find "$kept_archives" -mindepth 1 -delete
  find "$rootfs/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 \
    -exec cp -l -n -t "$kept_archives" {} + 2>/dev/null || true
}

# Nothing left mounted under $work: the namespaces are gone by now, and with
# them what was mounted in them.
unmounted() {
  local left
  left=$(findmnt -rn -o TARGET | grep "^$work/")
  [[ -z $left ]] || { sed 's/^/      still mounted: /' <<<"$left"; return 1; }
}

root_cleanup() {
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"
  # The namespaces keep every mount away from this one; should one show up
  # here all the same, removing the tree would reach into what it mounts.
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "$me: mounts left under $work; not removing it" >&2
    return
  fi
  rm -rf "$work"
}
