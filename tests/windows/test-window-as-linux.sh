#!/bin/sh
# The Windows program's main window, under Wine, against the Linux
# program's, on the same private X server (with-xvfb.sh), pixel by pixel:
#
#   with-xvfb.sh test-window-as-linux.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe
#
# Both start on the sample patient, calculated. The pictures, the charts,
# the fields and the texts must stand at the same places with the same
# colours; the glyphs themselves are drawn by two font rasterisers (Qt's
# FreeType engine under Wine, fontconfig's settings on Linux), whose edges
# differ by a shade: the windows are compared at a quarter of their size,
# within a tolerance of colour, with the examination date masked (each
# program writes it in its system's date format). At most 1 % of the
# pixels may differ.
set -eu
linux=$1
windows=$2
[ -x "$linux" ] || { echo "no Linux program at $linux" >&2; exit 77; }
[ -f "$windows" ] || { echo "no Windows program at $windows" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-pixels.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
linux_pid=
. "$(dirname "$0")/waits.sh"
. "$(dirname "$0")/wine-prefix.sh"
cleanup() {
  [ -n "$linux_pid" ] && signal_if TERM "$linux_pid" "$linux_start"
  end_wine
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

main_window() { xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | head -n 1 | grep .; }
# The window as drawn: a picture of many colours (not the empty window of
# before the first frame), the same twice in a row. 60 s at most.
drawn() {
  [ "$(bounded $x_step identify -format '%k' "$1")" -gt 1000 ]
}
capture() {
  import -window "$1" "$2.a.png"
  end=$(($(date +%s) + 60))
  until import -window "$1" "$2" && drawn "$2" &&
    [ "$(bounded $x_step compare -metric AE "$2" "$2.a.png" null: 2>&1)" = 0 ]; do
    mv "$2" "$2.a.png" 2>/dev/null || true
    [ "$(date +%s)" -lt $end ] || { echo "FAIL: the window was never drawn whole" >&2; exit 1; }
    sleep 0.2
  done
}

QT_QPA_PLATFORM=xcb "$linux" >"$work/linux.log" 2>&1 &
linux_pid=$!
linux_start=$(started_at "$linux_pid")
wait_for main_window || {
  echo "FAIL: the Linux window did not appear; the program $(signal_if 0 "$linux_pid" "$linux_start" &&
    echo "still runs" || echo "had ended"); its output:" >&2
  tail -n 20 "$work/linux.log" >&2
  exit 1
}
capture "$(main_window)" "$work/linux.png"
signal_if TERM "$linux_pid" "$linux_start"
wait_gone "$linux_pid" 20 "$linux_start" || { echo "FAIL: the Linux program did not end" >&2; exit 1; }
wait "$linux_pid" 2>/dev/null || true
linux_pid=
no_main_window() { ! xdotool search --onlyvisible --name '^PULSIDOR 1\.3$'; }
wait_for no_main_window || { echo "FAIL: the Linux window did not go" >&2; exit 1; }

bounded $step wineboot -i >/dev/null 2>&1 ||
  { echo "FAIL: Wine could not prepare the prefix (wineboot -i)" >&2; exit 1; }
# Wine keeps Qt's variables of the Unix side from Windows programs. The
# glyphs are drawn by Qt's FreeType engine, as on Linux: the program's own
# (DirectWrite's) smooths them with Windows' contrast, a shade heavier,
# which is no matter of places.
bounded $step wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d 'windows:fontengine=freetype' /f \
  >/dev/null 2>&1 || { echo "FAIL: Qt's font engine could not be set (wine reg add)" >&2; exit 1; }
wine "$windows" >"$work/windows.log" 2>&1 &
wait_for main_window || {
  echo "FAIL: the Windows window did not appear; its output:" >&2
  tail -n 20 "$work/windows.log" >&2
  exit 1
}
capture "$(main_window)" "$work/windows.png"

for side in linux windows; do
  bounded $x_step convert "$work/$side.png" -fill black -draw 'rectangle 236,191 341,210' -scale 25% \
    "$work/$side-quarter.png"
done
size=$(bounded $x_step identify -format '%wx%h' "$work/windows.png")
[ "$size" = 792x566 ] || { echo "FAIL: the Windows window is $size" >&2; exit 1; }
# compare ends with 0 for alike pictures, 1 for different ones, 2 when it
# could not compare them: only a count of pixels is an answer.
status=0
differing=$(bounded $x_step compare -metric AE -fuzz 15% "$work/linux-quarter.png" \
  "$work/windows-quarter.png" "$work/difference.png" 2>&1) || status=$?
if [ "$status" -gt 1 ]; then
  echo "FAIL: the pictures could not be compared: $differing" >&2
  exit 1
fi
case $differing in
'' | *[!0-9]*) echo "FAIL: compare gave no count of pixels: $differing" >&2; exit 1 ;;
esac
total=$((198 * 141))
echo "pixels differing at a quarter of the size: $differing of $total"
if [ "$differing" -gt $((total / 100)) ]; then
  cp "$work/linux.png" "${TMPDIR:-/tmp}/pulsidor-pixels-linux.png"
  cp "$work/windows.png" "${TMPDIR:-/tmp}/pulsidor-pixels-windows.png"
  echo "FAIL: the windows differ (${TMPDIR:-/tmp}/pulsidor-pixels-*.png)" >&2
  exit 1
fi
echo "PASS: the Windows window looks as the Linux one"
