# Sourced by the scripts in this directory. Each of them fills the array
# "packages" with the Debian 12 packages that its purpose needs and calls
# deps_main: with --list it prints them, otherwise it installs the missing
# ones (idempotent; needs root only when something is missing).

# Installs the packages given that are not installed yet.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "deps: missing packages (${missing[*]}); run this script as root" >&2
    return 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Another apt run may hold the lock for a while; wait for it instead of failing.
  local apt=(apt-get -q -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update
  # The server package would start a system-wide server; tests start their own.
  local own_policy=
  if [[ ! -e /usr/sbin/policy-rc.d ]]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
    own_policy=1
  fi
  local rc=0
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}" || rc=$?
  [[ -z $own_policy ]] || rm -f /usr/sbin/policy-rc.d
  return $rc
}

deps_main() {
  if [[ ${1:-} == --list ]]; then
    printf '%s\n' "${packages[@]}"
  else
    install_missing "${packages[@]}"
  fi
}
