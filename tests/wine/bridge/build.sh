#!/bin/sh
# Builds the bridge with winegcc as gds32.dll and as fbclient.dll:
# <out>/unix/<name>.dll.so, the ELF parts (winegcc names them after -o, with
# ".so" added), and <out>/fake/<name>.dll, Wine's fake DLLs of the same names.
#   build.sh <-m64|-m32> <out dir> [compiler flag...]
# The x86_64 build runs it as it builds; the i686 build's tests run it in the
# 32-bit Windows environment's root, against that root's i386 client.
set -eu
bits=$1 out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/unix" "$out/fake"
for name in gds32 fbclient; do
  winegcc "$bits" -shared -O2 -Wall -Wextra "$@" -o "$out/unix/$name.dll" "$here/bridge.c" "$here/bridge.spec" -ldl
  winegcc "$bits" -shared -Wb,--fake-module -o "$out/fake/$name.dll" "$here/bridge.spec"
done
