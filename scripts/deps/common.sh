# Sourced by the scripts in this directory. Each of them fills the array
# "packages" with the Debian 12 packages that its purpose needs, from the
# groups below and its own, and calls deps_main: with --list it prints them,
# otherwise it installs the missing ones (idempotent; needs root only when
# something is missing).

# What more than one purpose needs, named once.
# The Linux program and its window module (xcb and wayland-client: the module
# asks whether a display can be opened before Qt starts).
linux_build=(cmake ninja-build g++ qt6-base-dev libgl-dev libxcb1-dev libwayland-dev)
# The x86_64 Windows programs (windres and objdump come with mingw-w64); the
# i686 ones need g++-mingw-w64-i686-posix as well.
windows_build=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix)
# Wine, 64-bit only: never wine32, which makes `wine` pick a 32-bit loader.
wine=(wine wine64)
# The Firebird client and its in-process engine; isql-fb makes databases,
# fbstat reads their attributes.
firebird=(libfbclient2 firebird3.0-server-core firebird3.0-utils)
# A private X server and the tools that find a window, press its keys and
# take its picture.
x_tools=(xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick fonts-dejavu-core)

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
  # The groups overlap (cmake is in two): each package once, in first order.
  mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')
  if [[ ${1:-} == --list ]]; then
    printf '%s\n' "${packages[@]}"
  else
    install_missing "${packages[@]}"
  fi
}
