#!/bin/sh
# Runs a command with the kernel's address-space randomization turned off for
# it and for everything it starts: the one way the tests start Wine.
#   fixed-layout.sh <command> [argument...]
# Debian's Wine has no preloader: its loader is an executable at a fixed
# address (0x7d000000), and the kernel puts the heap of such a program at a
# random place up to 1 GiB above it (Linux 6.9 and later; 32 MiB before).
# About once in a thousand starts the heap covers 0x7ffe0000, where every
# Wine process must map the system's shared user data; the new process then
# ends within its first milliseconds ("failed to map the shared user data:
# c0000018"), and the program that started it gets ERROR_INTERNAL_ERROR
# (1359) from CreateProcess, or a `wine` command run from a shell does
# nothing and prints nothing. With the layout fixed, the heap starts right
# above the loader, far from that page (docs/testing.md, "Wine's start
# failure").
# KP_FIXED_LAYOUT marks a process tree that went through here, so that a
# script can re-run itself through this once (see windows_installer.sh).
export KP_FIXED_LAYOUT=1
if setarch -R true 2>/dev/null; then
  exec setarch -R "$@"
fi
# A container's system-call filter may refuse the personality.
echo "fixed-layout.sh: setarch -R refused here: the address space stays randomized, and a Wine program may fail to start now and then" >&2
exec "$@"
