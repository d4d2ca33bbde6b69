#!/bin/sh
# Runs one Windows program under Wine in a fresh Wine prefix of its own,
# made for it in a temporary folder and removed afterwards with the Wine
# server that served it, whether the program passed or failed.
#
#   with-wine.sh [--qtest] PROGRAM.exe [ARGS...]
#
# --qtest: the program is a Qt test, whose log is written into a file and
# shown afterwards (under Wine, with no console window, Qt sends a test's
# log to the debugger's channel rather than to the standard output).
#
# WINEPATH, when set, names the folders the program's libraries are found
# in (Qt's, MinGW's). Wine's desktop integration (menus, file types) is
# kept off: nothing is written outside the prefix but the Wine server's
# own folder, which goes with it.
#
# Each step has a time limit of its own (../support/steps.sh): Wine's
# preparation of the prefix a minute, the program two minutes.
set -eu
. "$(dirname "$0")/wine-prefix.sh"
qtest=no
if [ "${1:-}" = "--qtest" ]; then
  qtest=yes
  shift
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-wine.XXXXXX")
cleanup() {
  WINEPREFIX=$prefix end_wine
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# Preparing the prefix is Wine's own work, before the program: if it fails
# (Wine's server not starting on a loaded machine), it is said with Wine's
# words and tried once more in a new prefix, so the program's result is
# never taken for Wine's.
prepare() {
  booted=0
  bounded $step env WINEDEBUG=err+all wineboot -i >"$prefix.boot" 2>&1 || booted=$?
  if [ $booted -ne 0 ]; then
    echo "with-wine.sh: Wine could not prepare its prefix (wineboot exit $booted):"
    tail -40 "$prefix.boot"
  fi
  rm -f "$prefix.boot"
  return $booted
}
if ! prepare; then
  WINEPREFIX=$prefix end_wine
  rm -rf "$prefix"
  mkdir "$prefix"
  echo "with-wine.sh: preparing a new prefix"
  prepare || { echo "with-wine.sh: Wine could not prepare a prefix twice: the program did not run"; exit 1; }
fi
status=0
if [ $qtest = yes ]; then
  program=$1
  shift
  bounded 120 wine "$program" "$@" -o 'C:\test.log,txt' || status=$?
  cat "$prefix/drive_c/test.log" 2>/dev/null || echo "with-wine.sh: the test left no log (exit $status)"
else
  bounded 120 wine "$@" || status=$?
fi
exit $status
