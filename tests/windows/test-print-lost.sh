#!/bin/sh
# The Windows program under Wine, its page lost in CUPS, on the private
# scheduler of with-cupsd.sh:
#
#   with-cupsd.sh with-xvfb.sh test-print-lost.sh PROGRAM.exe refusing|killed|gone
#
#   refusing  the queue refuses jobs (cupsreject), which Wine's printer
#             does not show: its state stays "ready";
#   killed    the scheduler, stopped as the page is confirmed, is killed
#             2 s after "Oui", while the page is on its way to it;
#   gone      the scheduler is killed before the print.
#
# Wine's spooler hands the page to CUPS within the end of the document, and
# that end fails: the physician is told that the sheet was not printed, and
# no page comes out.
set -eu
exe=$1
fault=$2
[ -f "$exe" ] || { echo "no program at $exe" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
# A scheduler stopped by the test is let go at the end.
at_end() { kill -CONT "$PULSIDOR_TEST_CUPSD_PID" 2>/dev/null; }
test_name=lost
. "$here/prefix.sh"
fail() {
  echo "FAIL: $fault: $*" >&2
  import -window root "${TMPDIR:-/tmp}/pulsidor-lost-$fault-failure.png" 2>/dev/null &&
    echo "(the screen at the failure: ${TMPDIR:-/tmp}/pulsidor-lost-$fault-failure.png)" >&2
  exit 1
}
pass() { echo "PASS: $fault: $*"; }
. "$here/waits.sh"
# The pages the queue kept: a count, 0 when it kept none.
kept() { ls "$PULSIDOR_TEST_JOBS" | grep -c '\.pdf$' || true; }
# The scheduler has ended.
scheduler_gone() { ! kill -0 "$PULSIDOR_TEST_CUPSD_PID" 2>/dev/null; }

prepare_prefix
start_program "$exe" || fail "the main window did not appear"
. "$here/windows.sh"

case $fault in
refusing) bounded $step cupsreject -r "Bac en maintenance" "$PULSIDOR_TEST_QUEUE" || fail "could not make the queue refuse jobs" ;;
gone)
  kill -KILL "$PULSIDOR_TEST_CUPSD_PID"
  wait_for scheduler_gone || fail "the scheduler did not end" ;;
killed) ;;
*) echo "refusing, killed or gone, not $fault" >&2; exit 2 ;;
esac

click 572 34
wait_for shown '^Confirmation$' || fail "the print confirmation did not appear"
[ "$fault" != killed ] || kill -STOP "$PULSIDOR_TEST_CUPSD_PID"
wait_for dismiss '^Confirmation$' Return || fail "the print confirmation did not go"
if [ "$fault" = killed ]; then
  sleep 2
  kill -KILL "$PULSIDOR_TEST_CUPSD_PID"
  wait_for scheduler_gone || fail "the scheduler did not end"
fi

# The progress box gives way to the message, the program's one window of
# its name besides the main window: its text is copied as a Windows
# message box gives it (Ctrl+C, asked again until the box has the
# keyboard), within a minute.
message_shown() {
  shown '^PULSIDOR 1\.3$' >/dev/null || return 1
  printf '' | xclip -selection clipboard
  answer '^PULSIDOR 1\.3$' ctrl+c
  xclip -o -selection clipboard 2>/dev/null | grep -q "imprim"
}
wait_for message_shown || fail "nothing was said of the page"
told=$(xclip -o -selection clipboard)
case $told in
*"la fiche n'a pas été imprimée"*) ;;
*) fail "the message does not say that the sheet was not printed: $told" ;;
esac
wait_for dismiss '^PULSIDOR 1\.3$' Return || fail "the message did not close"
[ "$(kept)" = 0 ] || fail "a page told as not printed came out"
pass "told that the sheet was not printed, and no page came out"
