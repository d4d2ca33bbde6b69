#!/bin/sh
# The program as built, started with no session bus on a desktop where
# D-Bus would start one of its own (dbus-launch): once the program has
# shown its window and ended, no bus it started is left.
#
#   with-xvfb.sh check-no-session-bus.sh PROGRAM
set -eu
. "$(dirname "$0")/../support/steps.sh"
program=$1
command -v dbus-launch >/dev/null || { echo "FAIL: no dbus-launch (package dbus-x11)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-bus.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The buses of this X display, as dbus-launch records them for it.
buses() {
  pgrep -f 'dbus-daemon .*--session' | while read -r daemon; do
    tr '\0' '\n' <"/proc/$daemon/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$daemon"
  done
  true
}
before=$(buses | wc -l)
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 0700 "$XDG_RUNTIME_DIR"
"$program" >"$work/program.log" 2>&1 &
pid=$!
pid_start=$(started_at "$pid")
shown_end=$(($(date +%s) + 60))
until bounded $x_step xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' >/dev/null 2>&1; do
  [ "$(date +%s)" -lt $shown_end ] || { echo "FAIL: the main window did not appear within 60 s" >&2; exit 1; }
  sleep 0.1
done
signal_if TERM "$pid" "$pid_start"
wait_gone "$pid" 20 "$pid_start" || { echo "FAIL: the program did not end within 20 s of SIGTERM" >&2; exit 1; }
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || { echo "FAIL: the program ended with $status" >&2; exit 1; }
after=$(buses | wc -l)
if [ "$after" -gt "$before" ]; then
  echo "FAIL: a session bus was started and is left: $(buses | tr '\n' ' ')" >&2
  buses | xargs -r kill 2>/dev/null || true
  exit 1
fi
echo "PASS: no session bus left"
