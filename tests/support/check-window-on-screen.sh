#!/bin/sh
# The main window at 200 % on a 1920 x 1080 screen, where it is taller than
# the screen: it must open with its top-left corner and its whole command
# bar on the screen, since a window without a title bar cannot be dragged.
#
#   PULSIDOR_SCREEN=1920x1080 with-xvfb.sh check-window-on-screen.sh linux PROGRAM
#   PULSIDOR_SCREEN=1920x1080 with-xvfb.sh check-window-on-screen.sh wine PROGRAM.exe
#
# Linux scales by Qt's QT_SCALE_FACTOR, Windows by the system's 192 dots
# per inch (Wine's LogPixels), which Qt follows.
set -eu
side=$1
program=$2
[ -e "$program" ] || { echo "no program at $program" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-onscreen.XXXXXX")
pid=
pid_start=
. "$(dirname "$0")/../windows/waits.sh"
. "$(dirname "$0")/../windows/wine-prefix.sh"
cleanup() {
  [ -n "$pid" ] && signal_if TERM "$pid" "$pid_start"
  [ "$side" = wine ] && end_wine
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

case $side in
linux)
  HOME="$work" QT_SCALE_FACTOR=2 "$program" >"$work/program.log" 2>&1 &
  pid=$!
  pid_start=$(started_at "$pid") ;;
wine)
  export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  bounded $step wineboot -i >/dev/null 2>&1 ||
    { echo "FAIL: Wine could not prepare the prefix (wineboot -i)" >&2; exit 1; }
  bounded $step wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
    >/dev/null 2>&1 || { echo "FAIL: the screen's 200 % could not be set (wine reg add)" >&2; exit 1; }
  bounded $step wineserver -w ||
    { echo "FAIL: Wine's server did not end after its preparation (wineserver -w)" >&2; exit 1; }
  wine "$program" >"$work/program.log" 2>&1 &
  pid=$!
  pid_start=$(started_at "$pid") ;;
*) echo "linux or wine, not $side" >&2; exit 2 ;;
esac

main_window() { xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | head -n 1 | grep .; }
wait_for main_window || { echo "FAIL: the window did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
window=$(main_window)
# Where it stands once it has stopped moving: the same twice, 0.5 s apart,
# within 30 s.
place() { xdotool getwindowgeometry --shell "$window" | tr '\n' ' '; }
last=$(place)
sleep 0.5
settle_end=$(($(date +%s) + 30))
until [ "$(place)" = "$last" ]; do
  [ "$(date +%s)" -lt $settle_end ] || { echo "FAIL: the window kept moving for 30 s" >&2; exit 1; }
  last=$(place)
  sleep 0.5
done
eval "$(xdotool getwindowgeometry --shell "$window")"
screen=$(xdotool getdisplaygeometry)
screen_width=${screen% *}
screen_height=${screen#* }
echo "the window: ${WIDTH}x${HEIGHT} at $X,$Y on ${screen_width}x${screen_height}"
# 200 %: the window of 792 x 566 is drawn twice as large.
[ "$WIDTH" = 1584 ] && [ "$HEIGHT" = 1132 ] || { echo "FAIL: not drawn at 200 %" >&2; exit 1; }
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || { echo "FAIL: its top-left corner is off the screen" >&2; exit 1; }
# The command bar runs from 431, 10 to 768, 76 of the window.
[ $((X + 2 * 768)) -le "$screen_width" ] && [ $((Y + 2 * 76)) -le "$screen_height" ] ||
  { echo "FAIL: its command bar is off the screen" >&2; exit 1; }
# Centred across, as the screen is wide enough.
[ $((X * 2 + WIDTH)) -ge $((screen_width - 1)) ] && [ $((X * 2 + WIDTH)) -le $((screen_width + 1)) ] ||
  { echo "FAIL: not centred across the screen" >&2; exit 1; }
echo "PASS"
