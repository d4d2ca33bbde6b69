# Sourced by the Windows tests: a temporary folder of the test's own
# ($work, named after $test_name), a fresh Wine prefix in it (not yet
# prepared), in a UTF-8 locale with Wine's desktop integration off; both
# removed, Wine's server with them, when the test ends. A test that must
# undo something of its own first defines at_end.
#
#   test_name=NAME; . "$here/prefix.sh"
#
# Each step of Wine has its own time limit (../support/steps.sh).
. "$(dirname "$0")/wine-prefix.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-$test_name.XXXXXX")
# (UTF-8, so that Wine hands titles and folders with accents on as they
# are.)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
cleanup() {
  if command -v at_end >/dev/null 2>&1; then at_end || true; fi
  end_wine
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Prepares the prefix, as Windows is once installed.
prepare_prefix() {
  bounded $step wineboot -i >/dev/null 2>&1 ||
    { echo "FAIL: Wine could not prepare the prefix (wineboot -i)" >&2; exit 1; }
  bounded $step wineserver -w ||
    { echo "FAIL: Wine's server did not end after its preparation (wineserver -w)" >&2; exit 1; }
}

# Starts the Windows program $1, its output in $work/program.log, and waits
# for its main window (waits.sh), 60 s at most: $window, or status 1.
start_program() {
  wine "$1" >"$work/program.log" 2>&1 &
  wait_for xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' || return 1
  window=$(xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | head -n 1)
}
