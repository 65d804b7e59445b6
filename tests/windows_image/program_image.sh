#!/usr/bin/env bash
# The i686 programs as files. This machine's kernel refuses 32-bit code, so
# neither they nor a 32-bit Wine can run here; what a start on 32-bit Windows
# would show first is read from the images instead, with Debian's tools
# (objdump, windres and wrestool). The x86_64 programs of the same kind, which
# the Wine tests run, are the reference where one is needed.
#   program_image.sh <part> <i686 kestrum-patch.exe> <x86_64 kestrum-patch.exe> <version>
# Each program's kestrum-patch.com lies beside its .exe. KP_I686_PROGRAM and
# KP_X64_PROGRAM in the environment name other .exe files to check, such as
# the release builds that go into the zip and the MSIs. The parts:
#   header    a 32-bit x86 image (machine i386, PE32), the .exe for the GUI
#             subsystem and the .com for the console's, each asking for no
#             newer Windows and for the same DLL protections as its x86_64 twin
#   imports   only DLLs that the x86_64 twin imports as well, and no MinGW
#             runtime DLL, which a clean Windows lacks
#   manifest  the manifest of the x86_64 twin: long paths, per-monitor DPI
#             awareness (v2, and "true/pm" for Windows 8.1), visual styles,
#             asInvoker; no processor architecture that a 32-bit program
#             cannot have
#   version   the version resource of the project's version, German, naming
#             its own file, and otherwise the x86_64 twin's
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
part=$1 exe=${KP_I686_PROGRAM:-$2} twin=${KP_X64_PROGRAM:-$3} version=$4
i686=i686-w64-mingw32 x64=x86_64-w64-mingw32
echo "i686 program: $exe; x86_64 twin: $twin"
for file in "$exe" "${exe%.exe}.com" "$twin" "${twin%.exe}.com"; do
  [[ -f $file ]] || { echo "program_image: $file is missing (the x86_64 twin: build the windows preset)" >&2; exit 1; }
done

# Lines as words on one line, for a check's description.
words() { tr '\n' ' ' <<<"$1" | sed 's/ *$//'; }
# A field of the PE header as objdump prints it ("Subsystem" -> "00000002 (Windows GUI)").
field() { "$1-objdump" -p "$2" | sed -nE "s/^$3[[:space:]]+([^[:space:]].*)\$/\1/p" | tr '\t' ' ' | head -1; }
# Whether version $1 (major.minor) is no newer than $2.
no_newer() { [[ $1 =~ ^[0-9]+\.[0-9]+$ ]] && [ "$(printf '%s\n' "$1" "$2" | sort -V | tail -1)" = "$2" ]; }
# The DllCharacteristics flag names, one a line.
dll_flags() { "$1-objdump" -p "$2" | sed -n '/^DllCharacteristics/,/^[^[:space:]]/{/^[[:space:]]/p}' | tr -d ' \t' | sort; }
# The DLLs a program imports, lower case, one a line.
imports() { "$1-objdump" -p "$2" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' | tr '[:upper:]' '[:lower:]' | sort -u; }
# The manifest resource's text.
manifest() { wrestool -x --raw --type=24 "$1" 2>/dev/null; }
# The version resource as windres reads it back, each line without its indent.
version_resource() { "$1-windres" -i "$2" -O rc 2>/dev/null | tr -d '\r' | sed -n '/VERSIONINFO/,/^END/p' | sed 's/^ *//'; }

case $part in
  header)
    for kind in "exe:2 (Windows GUI)" "com:3 (Windows CUI)"; do
      suffix=${kind%%:*} subsystem=${kind#*:}
      program=${exe%.exe}.$suffix reference=${twin%.exe}.$suffix
      check "$suffix: machine i386, file format pei-i386" \
        bash -c "$i686-objdump -f '$program' | grep -qx 'architecture: i386, flags 0x[0-9a-f]*:' &&
                 $i686-objdump -f '$program' | grep -q 'file format pei-i386\$'"
      check "$suffix: a PE32 image (optional header magic 010b)" [ "$(field $i686 "$program" Magic)" = "010b (PE32)" ]
      check "$suffix: subsystem $subsystem" [ "$(field $i686 "$program" Subsystem | tr -s ' ')" = "0000000$subsystem" ]
      for version_field in OSystemVersion SubsystemVersion; do
        ours=$(field $i686 "$program" Major$version_field).$(field $i686 "$program" Minor$version_field)
        theirs=$(field $x64 "$reference" Major$version_field).$(field $x64 "$reference" Minor$version_field)
        check "$suffix: $version_field $ours, no newer than the x86_64 program's $theirs" \
          no_newer "$ours" "$theirs"
      done
      # HIGH_ENTROPY_VA asks for a 64-bit address space, which no 32-bit program has.
      wanted=$(dll_flags $x64 "$reference" | grep -vx HIGH_ENTROPY_VA)
      check "$suffix: the x86_64 program's DLL protections: $(words "$wanted")" [ "$(dll_flags $i686 "$program")" = "$wanted" ]
    done
    ;;
  imports)
    for suffix in exe com; do
      program=${exe%.exe}.$suffix reference=${twin%.exe}.$suffix
      ours=$(imports $i686 "$program") theirs=$(imports $x64 "$reference")
      # The C and C++ runtimes and the thread library of MinGW-w64's GCC, and
      # whatever else a lib*.dll name gives away as a MinGW build's.
      runtime=$(grep -E '^lib.*\.dll$' <<<"$ours")
      check "$suffix: no MinGW runtime DLL${runtime:+: $(words "$runtime")}" [ -z "$runtime" ]
      check "$suffix: imports $(words "$ours")" [ -n "$ours" ]
      extra=$(comm -23 <(echo "$ours") <(echo "$theirs"))
      check "$suffix: only DLLs that the x86_64 program imports too ($(words "$theirs"))${extra:+; not $(words "$extra")}" \
        [ -z "$extra" ]
    done
    ;;
  manifest)
    for suffix in exe com; do
      program=${exe%.exe}.$suffix reference=${twin%.exe}.$suffix
      text=$(manifest "$program")
      check "$suffix: one manifest, as resource 1 of type 24 (RT_MANIFEST)" \
        [ "$(wrestool -l --type=24 "$program" 2>/dev/null | grep -c -- '--name=1 ')" = 1 ]
      check "$suffix: the x86_64 program's manifest" [ "$text" = "$(manifest "$reference")" ]
      facts=$(python3 "$here/manifest_facts.py" <<<"$text")
      declares() { grep -qxF -- "$1" <<<"$facts"; }
      # A 32-bit program that names another architecture, for itself or for
      # the common controls, does not start ("side-by-side configuration").
      check "$suffix: no architecture of its own, or x86" grep -qxE 'processorArchitecture (\*|x86)' <<<"$facts"
      check "$suffix: visual styles, common controls 6 of any or its architecture" \
        grep -qxE 'dependency Microsoft\.Windows\.Common-Controls 6\.0\.0\.0 (\*|x86)' <<<"$facts"
      check "$suffix: long paths (longPathAware true)" declares "longPathAware true"
      check "$suffix: per-monitor DPI awareness v2 (dpiAwareness)" declares "dpiAwareness PerMonitorV2, PerMonitor"
      check "$suffix: per-monitor DPI awareness on Windows 8.1 (dpiAware true/pm)" declares "dpiAware true/pm"
      check "$suffix: started as the invoking user (asInvoker)" declares "requestedExecutionLevel asInvoker uiAccess=false"
    done
    ;;
  version)
    IFS=. read -r major minor patch tweak <<<"$version"
    four=${major:-0}.${minor:-0}.${patch:-0}.${tweak:-0}
    for suffix in exe com; do
      program=${exe%.exe}.$suffix reference=${twin%.exe}.$suffix
      ours=$(version_resource $i686 "$program")
      has() { grep -qxF -- "$1" <<<"$ours"; }
      check "$suffix: FILEVERSION ${four//./, }" has "FILEVERSION ${four//./, }"
      check "$suffix: PRODUCTVERSION ${four//./, }" has "PRODUCTVERSION ${four//./, }"
      check "$suffix: FileVersion $four" has "VALUE \"FileVersion\", \"$four\""
      check "$suffix: ProductVersion $version" has "VALUE \"ProductVersion\", \"$version\""
      check "$suffix: OriginalFilename kestrum-patch.$suffix" has "VALUE \"OriginalFilename\", \"kestrum-patch.$suffix\""
      check "$suffix: for Windows NT, an application (FILEOS 0x40004, FILETYPE 0x1)" \
        bash -c 'grep -qx "FILEOS 0x40004" <<<"$1" && grep -qx "FILETYPE 0x1" <<<"$1"' _ "$ours"
      check "$suffix: its strings German (040704B0)" has 'BLOCK "040704B0"'
      check "$suffix: its language German (Translation 0x407, 1200)" has 'VALUE "Translation", 0x407, 1200'
      check "$suffix: the x86_64 program's version resource" [ "$ours" = "$(version_resource $x64 "$reference")" ]
    done
    ;;
  *) echo "program_image: no part $part (header, imports, manifest, version)" >&2; exit 2 ;;
esac

finish_checks "program_image $part"
