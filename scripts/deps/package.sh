#!/usr/bin/env bash
# What building and checking the packages needs (scripts/package.sh, the
# package round trip and the Ansible playbook's test): the Linux release
# build, the Windows cross tool chains for the zip and the MSIs, Debian's
# packaging and validation tools, and ansible-core to run the example playbook.
#   scripts/deps/package.sh [--list]
set -euo pipefail
packages=(
  # the Linux program and its window module (xcb and wayland-client: the
  # module asks whether a display can be opened before Qt starts)
  cmake ninja-build g++ qt6-base-dev libgl-dev libxcb1-dev libwayland-dev
  # the Windows programs for the zip (windres and objdump come with mingw-w64)
  mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  # icotool: the hicolor icons from the .ico; dpkg-shlibdeps: the dependencies
  icoutils dpkg-dev
  # the Windows Installer packages: wixl builds them, msiinfo reads them back;
  # Python's binding of msitools' library writes their summary
  wixl msitools python3-gi gir1.2-libmsi-1.0
  # signing where a certificate is given; the signing test makes a CA of its
  # own; the rebuild test says with diffoscope where two builds differ
  osslsigncode openssl diffoscope-minimal
  # the zip's entries owned by root whoever packs them
  fakeroot
  # the validators
  lintian desktop-file-utils man-db
  # examples/ansible/switch-read-only.yml, run for real by its test; its apt
  # module would fetch python3-apt on its own where it is missing
  ansible-core python3-apt
  # tests/packaging/minimal_host.sh and trixie_host.sh: Debian 12 and 13 roots
  # with nothing but apt
  mmdebstrap
  # the round trip asks what a file manager would: the MIME database, the
  # desktop entries' cache, xdg-mime (with mimetype for its generic desktop)
  # and gio
  shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin
)
source "$(dirname "$0")/common.sh"
deps_main "$@"
