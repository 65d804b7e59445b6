# shellcheck shell=bash
# What the shell tests of the Windows programs under Wine share (console.sh,
# real_engine.sh): a file's name as the programs see it, and checks that are
# counted rather than ending the script, so that one run says every failure.

# The Windows path of the Unix file $1, through Wine's Z: drive.
windows_path() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }

failures=0
check() {  # check <what> <expected> <actual>
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    echo "FAILED: $1"; echo "  expected: $(printf '%q' "$2")"; echo "  actual:   $(printf '%q' "$3")"
    failures=$((failures + 1))
  fi
}

# Ends the script: 1 with the count where a check failed.
finish_checks() {
  if ((failures)); then echo "$1: $failures check(s) failed"; exit 1; fi
  echo "$1: all checks passed"
}
