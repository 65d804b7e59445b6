# Debian roots for the package tests: a root with nothing but apt, made with
# `mmdebstrap --variant=apt` from the suites that this machine's own apt
# uses, cached as build/minimal-root/<suite>-apt.tar for a week (made anew
# when the archive's lines change), and unpacked afresh for every run.
# Commands run in it under chroot, in mount and PID namespaces of their own,
# so that what is mounted for them (/proc, /dev/shm) and whatever they leave
# running end with them; nothing on this machine is installed, mounted or
# changed. Needs root (mmdebstrap, chroot, mounts).
#   source tests/packaging/debian_root.sh
#   debian_root_unpack <suite> <dir>        the root, ready for chroot, in <dir> (which must not exist)
#   debian_root_run <dir> <command> [args]  runs a command there, as root
#   debian_root_mounted <dir> <command> [args]
#                                           runs a command of this machine's in
#                                           those namespaces, with the root's
#                                           /proc and /dev/shm mounted
#   debian_root_offer_archives <dir>        lets apt there take the packages that
#                                           this machine's apt, or a root's
#                                           before, has downloaded
#   debian_root_keep_archives <dir>         keeps what apt there downloaded, for
#                                           the next root (until the cached
#                                           root is made anew)
# The repository is $root.

debian_root_cache_days=7

# The suites this machine installs from, as one-line apt sources
# "<uri> <suite> <components>": deb822 files and sources.list alike.
debian_root_host_sources() {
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

# Unpacks the root of suite $1 into directory $2, making the cached tarball
# first where there is none of this week and these archive lines.
debian_root_unpack() {
  local suite=$1 rootfs=$2 uri line_suite components mirrors=() cache sources lock started
  while read -r uri line_suite components; do
    [[ $line_suite =~ ^$suite(-updates|-security|/updates)?$ && " $components " == *" main "* ]] || continue
    mirrors+=("deb $uri $line_suite main")
  done < <(debian_root_host_sources)
  if ((${#mirrors[@]} == 0)); then
    echo "debian_root: this machine's apt sources name no $suite suite with main" >&2
    return 1
  fi
  cache=$root/build/minimal-root/$suite-apt.tar
  # The mirror lines the cached root was made from, to notice a changed archive.
  sources=$root/build/minimal-root/$suite-apt.sources
  mkdir -p "$(dirname "$cache")"
  exec {lock}>"$cache.lock"
  flock -w 600 "$lock" || { echo "debian_root: another run is still making $cache" >&2; exec {lock}>&-; return 1; }
  if [[ -f $cache && -n $(find "$cache" -mtime -"$debian_root_cache_days") ]] &&
     [[ $(printf '%s\n' "${mirrors[@]}") == "$(cat "$sources" 2>/dev/null)" ]]; then
    echo "debian_root: reusing $cache"
  else
    echo "debian_root: making $cache from: ${mirrors[*]}"
    started=$SECONDS
    # mmdebstrap mounts into the tree it builds; a private namespace takes
    # those mounts along when it ends, however it ends.
    if ! unshare --mount --propagation private --pid --fork \
           mmdebstrap --quiet --variant=apt --mode=root --format=tar "$suite" "$cache.partial" "${mirrors[@]}"; then
      echo "debian_root: mmdebstrap failed" >&2
      rm -f "$cache.partial"
      exec {lock}>&-
      return 1
    fi
    mv "$cache.partial" "$cache"
    printf '%s\n' "${mirrors[@]}" >"$sources"
    rm -rf "$root/build/minimal-root/archives"
    echo "debian_root: made in $((SECONDS - started)) s"
  fi
  mkdir "$rootfs" || { exec {lock}>&-; return 1; }
  # Numeric owners: the root's accounts are not this machine's.
  tar -C "$rootfs" --numeric-owner -xf "$cache" || { echo "debian_root: cannot unpack $cache" >&2; exec {lock}>&-; return 1; }
  exec {lock}>&-

  mkdir -p "$rootfs/tmp" "$rootfs/dev/shm" "$rootfs/proc"
  chmod 1777 "$rootfs/tmp"
  rm -f "$rootfs/etc/resolv.conf"
  cp -L /etc/resolv.conf "$rootfs/etc/resolv.conf"
  # A package that starts a service would leave it running from the tree.
  printf '#!/bin/sh\nexit 101\n' >"$rootfs/usr/sbin/policy-rc.d"
  chmod 755 "$rootfs/usr/sbin/policy-rc.d"
}

# Runs command $2... with root $1's /proc and /dev/shm mounted. bash stays
# PID 1 of the new PID namespace, so the command is an ordinary process, and
# everything it starts ends with it.
debian_root_mounted() {
  unshare --mount --propagation private --pid --fork -- bash -c '
    r=$1; shift
    mount -t proc proc "$r/proc" && mount -t tmpfs -o mode=1777,nosuid,nodev shm "$r/dev/shm" || exit 125
    "$@"
    status=$?
    exit $status' debian_root_mounted "$@"
}

# Runs a command in root $1, with nothing of this machine's environment.
debian_root_run() {
  local rootfs=$1
  shift
  debian_root_mounted "$rootfs" chroot "$rootfs" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive "$@"
}

# Links the packages in this machine's apt cache, and those that roots
# downloaded before, into root $1's apt cache, where they lie on one
# filesystem: apt takes a package from its cache only where it is the one
# that the archive's index names (the same checksum), and fetches the others.
debian_root_offer_archives() {
  local archives=$1/var/cache/apt/archives kept
  mkdir -p "$archives/partial"
  for kept in /var/cache/apt/archives "$root/build/minimal-root/archives"; do
    [[ -d $kept ]] || continue
    find "$kept" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$archives" {} + 2>/dev/null || true
  done
}

# Keeps the packages that apt downloaded in root $1 for the roots after it.
debian_root_keep_archives() {
  local kept=$root/build/minimal-root/archives
  mkdir -p "$kept"
  find "$1/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 \
    -exec cp -l -n -t "$kept" {} + 2>/dev/null || true
}
