# shellcheck shell=bash
# What the shell tests of the Windows programs under Wine share (console.sh,
# real_engine.sh): a file's name as the programs see it, and the checks of
# tests/support/checks.sh, counted rather than ending the script, so that
# one run says every failure.
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# The Windows path of the Unix file $1, through Wine's Z: drive.
windows_path() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }
