#!/usr/bin/env bash
# What building and checking the packages needs (scripts/package.sh, the
# package round trip and the Ansible playbook's test): the Linux release
# build, the Windows cross tool chains for the zip and the MSIs, Debian's
# packaging and validation tools, and ansible-core to run the example playbook.
#   scripts/deps/package.sh [--list]
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=(
  "${linux_build[@]}"
  # the Windows programs for the zip
  "${windows_build[@]}" g++-mingw-w64-i686-posix
  # the Debian packages: dpkg-buildpackage with debhelper (which brings
  # dh-strip-nondeterminism and dwz), and what debian/control's
  # Build-Depends name beyond the above: icotool for the hicolor icons
  dpkg-dev debhelper icoutils pkgconf
  # the Windows Installer packages: wixl builds them, msiinfo reads them back;
  # Python's binding of msitools' library writes their summary
  wixl msitools python3-gi gir1.2-libmsi-1.0
  # signing where a certificate is given; the signing test makes a CA of its
  # own; the rebuild test says with diffoscope where two builds differ
  osslsigncode openssl diffoscope-minimal
  # the zip's entries in order, owned by root, whoever packs them where
  strip-nondeterminism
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
deps_main "$@"
