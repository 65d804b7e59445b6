#!/usr/bin/env bash
# What the tests and the benchmark need (scripts/test-all.sh installs this,
# scripts/deps/run.sh and scripts/deps/package.sh together).
#   scripts/deps/test.sh [--list]
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=(
  # build: the Linux program, the sanitizer and fuzz builds, GoogleTest
  "${linux_build[@]}" clang libclang-rt-14-dev libgtest-dev googletest pkg-config
  qt6-base-dev-tools qt6-qpa-plugins
  # the window on Wayland: Qt's plugin, and Weston's headless backend as the
  # compositor (its screenshooter reads back an output of scale 2)
  qt6-wayland weston
  # the Windows build, run under Wine
  "${windows_build[@]}" g++-mingw-w64-i686-posix "${wine[@]}"
  # winegcc and Wine's headers: the Winelib bridge through which the Windows
  # program reaches the real Firebird client library (tests/wine/bridge)
  wine64-tools libwine-dev
  # Firebird: client, in-process engine, tools, server binary; its ibase.h
  # holds the tags that the tests compare the program's with
  "${firebird[@]}" firebird3.0-server firebird-dev
  # localedef and the locale sources: the German code page for Wine comes from
  # a locale made in the build tree, never one installed for the system
  locales
  # the MSIs: built with wixl, read back with msiinfo, installed under Wine
  wixl msitools
  # X servers and the tools the tests read windows and pixels with (xrdb
  # writes a desktop's Xft.dpi)
  "${x_tools[@]}" xclip openbox
  # green_watch reads the screen's damage events from outside the program
  libxcb-damage0-dev
  # a screen reader's view of the window: a private session bus, the AT-SPI
  # bus and registry, and Debian's own Python client of it
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # dbus-launch: Qt's D-Bus autolaunch, whose helpers must start clean
  dbus-x11
  # benchmark: timing and peak memory
  hyperfine time
  # the source package's own test (debian/tests) on the built packages
  autopkgtest
  # the 32-bit Windows environments' roots (tests/wine32), and Debian 13's,
  # whose static qemu-i386 runs their 32-bit programs
  mmdebstrap
)
deps_main "$@"
