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
# kept off: nothing is written outside the prefix.
set -eu
qtest=no
if [ "${1:-}" = "--qtest" ]; then
  qtest=yes
  shift
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-wine.XXXXXX")
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wineboot -i >/dev/null 2>&1
status=0
if [ $qtest = yes ]; then
  program=$1
  shift
  wine "$program" "$@" -o 'C:\test.log,txt' || status=$?
  cat "$prefix/drive_c/test.log" 2>/dev/null || echo "with-wine.sh: the test left no log"
else
  wine "$@" || status=$?
fi
exit $status
