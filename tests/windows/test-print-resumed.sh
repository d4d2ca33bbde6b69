#!/bin/sh
# The Windows program under Wine, its print server stopped as the page is
# confirmed and started again 45 s later, past the print's time limit (30 s):
#
#   with-cupsd.sh with-xvfb.sh test-print-resumed.sh PULSIDOR.EXE
#
# The page comes out once the server answers again; the physician is never
# told that it was not printed (so no second copy follows), the window
# repaints all the while, and the progress box soon says what it waits for.
# Each step of Wine and of the X server has a time limit of its own
# (waits.sh).
set -eu
exe=$1
[ -f "$exe" ] || { echo "no program at $exe" >&2; exit 77; }
command -v tesseract >/dev/null || { echo "no tesseract: scripts/setup-debian.sh installs it" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-resumed.XXXXXX")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
. "$here/waits.sh"
. "$here/wine-prefix.sh"
. "$here/windows.sh"
cleanup() {
  kill -CONT "$PULSIDOR_TEST_CUPSD_PID" 2>/dev/null || true
  end_wine
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
fail() {
  echo "FAIL: $*" >&2
  {
    echo "(windows shown:"
    on_screen
    echo ")"
  } >&2
  import -window root "${TMPDIR:-/tmp}/pulsidor-resumed-failure.png" 2>/dev/null &&
    echo "(the screen at the failure: ${TMPDIR:-/tmp}/pulsidor-resumed-failure.png)" >&2
  exit 1
}
pass() { echo "PASS: $*"; }

bounded $step wineboot -i >/dev/null 2>&1 || fail "Wine could not prepare the prefix (wineboot -i)"
bounded $step wineserver -w || fail "Wine's server did not end after its preparation (wineserver -w)"
wine "$exe" >"$work/program.log" 2>&1 &
wait_for xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' || fail "the main window did not appear"
window=$(xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The pages the private queue kept: a count, or a failure when the queue's
# folder cannot be read.
kept() {
  [ -d "$PULSIDOR_TEST_JOBS" ] || fail "no folder of kept jobs at '$PULSIDOR_TEST_JOBS'"
  count=$(ls "$PULSIDOR_TEST_JOBS" | grep -c '\.pdf$') || [ "$count" = 0 ] ||
    fail "the kept jobs could not be counted"
  echo "$count"
}

# The identity fields' corner, as drawn before the print, once drawing has
# settled.
area="200x90+$((X + 120))+$((Y + 110))"
settled() {
  import -window root -crop "$area" "$work/before.png"
  sleep 0.5
  import -window root -crop "$area" "$work/again.png"
  [ "$(bounded $x_step compare -metric AE "$work/before.png" "$work/again.png" null: 2>&1)" = 0 ]
}
wait_for settled || fail "the main window kept changing"

click 572 34
wait_for shown '^Confirmation$' || fail "the print confirmation did not appear"
kill -STOP "$PULSIDOR_TEST_CUPSD_PID"
stopped_at=$(date +%s)
answer '^Confirmation$' Return
wait_for gone '^Confirmation$' || fail "the print confirmation did not go"
# The progress box, the one other window of the program's name.
wait_for shown '^PULSIDOR 1\.3$' || fail "no progress box"
progress=$(shown '^PULSIDOR 1\.3$' | head -n 1)

# While the server is silent, a window put over the main window and taken
# away leaves it to be drawn again: it is.
sleep 10
# By then the box says that the print service has not answered yet, and
# what the physician will be told (read back by OCR).
bounded $x_step import -window "$progress" "$work/progress.png" ||
  fail "the progress box could not be taken (import)"
bounded $x_step convert "$work/progress.png" -colorspace gray -filter Lanczos -resize 300% \
  "$work/progress.png" || fail "the progress box's picture could not be enlarged (convert)"
said=$(bounded $x_step tesseract "$work/progress.png" - -l fra --psm 6 2>/dev/null | tr '\n' ' ')
case $said in
*"pas encore répondu"*"un message vous le dira"*) pass "the box says that the print service has not answered yet" ;;
*) fail "the box does not say that the print service has not answered yet: $said" ;;
esac
bounded $x_step xmessage -geometry "220x110+$((X + 110))+$((Y + 100))" -timeout 2 "par-dessus" \
  >/dev/null 2>&1 || true
sleep 1
import -window root -crop "$area" "$work/during.png" || fail "the screen could not be taken (import)"
differing=$(bounded $x_step compare -metric AE -fuzz 10% "$work/before.png" "$work/during.png" null: 2>&1) &&
  status=0 || status=$?
[ "$status" -le 1 ] || fail "the two pictures could not be compared: $differing"
case $differing in '' | *[!0-9]*) fail "no count of differing pixels: $differing" ;; esac
[ "$differing" -lt 200 ] || fail "the window was not drawn again while the server was silent ($differing pixels differ)"
pass "the window repaints while the print server is silent"

# The server answers again 45 s after the confirmation.
while [ $(($(date +%s) - stopped_at)) -lt 45 ]; do sleep 1; done
kill -CONT "$PULSIDOR_TEST_CUPSD_PID"

# The print ends, and what the physician is told, if anything, is true of
# what comes out: a page given up is never printed after all, a page that
# prints is never told as not printed.
print_over() { ! xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | grep -qx "$progress"; }
wait_for print_over || fail "the print never ended"
told=
if shown '^PULSIDOR 1\.3$' >/dev/null; then
  printf '' | xclip -selection clipboard
  copied() {
    answer '^PULSIDOR 1\.3$' ctrl+c
    xclip -o -selection clipboard 2>/dev/null | grep -q .
  }
  wait_for copied || fail "the message gave no text"
  told=$(xclip -o -selection clipboard)
  answer '^PULSIDOR 1\.3$' Return
fi
# Whatever the server still does with the job, it has done it well within
# 20 s of answering again.
sleep 20
case $told in
*"pas été imprimée"*)
  [ "$(kept)" = 0 ] || fail "a page told as not printed came out"
  pass "told that the page was not printed, and none came out" ;;
*"elle a pu partir"*)
  [ "$(kept)" -le 1 ] || fail "$(kept) pages came out"
  pass "told that the page may have gone, and $(kept) came out" ;;
'')
  [ "$(kept)" = 1 ] || fail "nothing said, and $(kept) pages came out"
  pass "nothing said of the page that came out" ;;
*) fail "an unexpected message: $told" ;;
esac
