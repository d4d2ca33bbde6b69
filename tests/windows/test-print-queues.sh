#!/bin/sh
# The Windows program under Wine printing the start-up sheet on three kinds
# of CUPS queue, each the Windows default printer in turn: the test's own
# (its PPD, PostScript level 3, which turns the page into PDF), a
# PostScript level 2 printer's (the PostScript as the driver wrote it),
# and a queue with no PPD (Wine's own generic driver, its PostScript
# unchanged):
#
#   with-cupsd.sh with-xvfb.sh test-print-queues.sh PROGRAM.exe
#
# On each, the print is silent and one page comes out, of 1 MB at most,
# with the sheet's words as text; and the three pages look the same.
set -eu
exe=$1
[ -f "$exe" ] || { echo "no program at $exe" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
test_name=queues
. "$here/prefix.sh"
fail() {
  echo "FAIL: $*" >&2
  import -window root "${TMPDIR:-/tmp}/pulsidor-queues-failure.png" 2>/dev/null &&
    echo "(the screen at the failure: ${TMPDIR:-/tmp}/pulsidor-queues-failure.png)" >&2
  exit 1
}
pass() { echo "PASS: $*"; }
. "$here/waits.sh"

# The queues, made before Wine starts (it takes CUPS's queues as it
# starts), each keeping its jobs in a folder of its own.
kinds="pulsidor-test pulsidor-level2 pulsidor-raw"
bounded $step lpadmin -p pulsidor-level2 -E -v "pulsidor-keep:$PULSIDOR_TEST_JOBS/pulsidor-level2" \
  -P "$here/../support/pulsidor-level2.ppd" 2>/dev/null || fail "could not make the level 2 queue"
bounded $step lpadmin -p pulsidor-raw -E -v "pulsidor-keep:$PULSIDOR_TEST_JOBS/pulsidor-raw" ||
  fail "could not make the queue with no PPD"
jobs_of() {
  case $1 in
  pulsidor-test) echo "$PULSIDOR_TEST_JOBS" ;;
  *) echo "$PULSIDOR_TEST_JOBS/$1" ;;
  esac
}
# The documents a queue kept: a count, 0 when it kept none.
kept() {
  ls "$(jobs_of "$1")" 2>/dev/null | grep -c '\.pdf$' || true
}

prepare_prefix
start_program "$exe" || fail "the main window did not appear"
. "$here/windows.sh"
printers='HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows'

for kind in $kinds; do
  # The Windows default printer, as Windows' printer settings set it.
  bounded $step wine reg add "$printers" /v Device /t REG_SZ /d "$kind,winspool,CUPS:$kind" /f >/dev/null 2>&1 ||
    fail "could not make $kind the default printer"
  click 572 34
  wait_for shown '^Confirmation$' || fail "$kind: the print confirmation did not appear"
  wait_for dismiss '^Confirmation$' Return || fail "$kind: the print confirmation did not go"
  # The page reaches the queue; the progress box goes, and nothing is
  # said (a message box would be the one window of the program's name).
  wait_for sh -c "ls '$(jobs_of "$kind")'/*.pdf" || fail "$kind: no page reached the queue"
  wait_for sh -c '! xdotool search --onlyvisible --name "^PULSIDOR 1\.3$" | grep -qvx "'"$window"'"' ||
    fail "$kind: the print never ended"
  # The window takes input again with no box over it: the about box opens
  # from it. A message for the page would be over the window, modal, and
  # hold that click.
  click 628 34
  wait_for shown '^ A propos$' ||
    fail "$kind: the window took no input after the print$(shown '^PULSIDOR 1\.3$' >/dev/null &&
      echo ': a message was shown for a page that printed')"
  ! shown '^PULSIDOR 1\.3$' >/dev/null || fail "$kind: a message was shown for a page that printed"
  wait_for dismiss '^ A propos$' Escape || fail "$kind: the about box did not close"
  [ "$(kept "$kind")" = 1 ] || fail "$kind: $(kept "$kind") pages came out, not one"
  document=$(ls "$(jobs_of "$kind")"/*.pdf)
  bytes=$(wc -c <"$document")
  [ "$bytes" -le 1048576 ] || {
    cp "$document" "${TMPDIR:-/tmp}/pulsidor-queues-$kind.page"
    fail "$kind: the page reached the queue as $bytes bytes, more than 1 MB (${TMPDIR:-/tmp}/pulsidor-queues-$kind.page)"
  }
  if head -c 4 "$document" | grep -q '%!'; then
    ps2pdf "$document" "$work/$kind.pdf"
  else
    cp "$document" "$work/$kind.pdf"
  fi
  [ "$(pdfinfo "$work/$kind.pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "$kind: not one page"
  pdftotext "$work/$kind.pdf" "$work/$kind.txt"
  for words in "Interprétation des chiffres tensionnels" "Indice de pression pulsée" "MARLOUBET"; do
    grep -q "$words" "$work/$kind.txt" || fail "$kind: « $words » is not on the page as text"
  done
  pdftoppm -r 50 -singlefile -png "$work/$kind.pdf" "$work/$kind"
  pass "$kind: printed silently, one page of $bytes bytes, its words as text"
done

# The three pages, side by side, within a shade of colour once the edges
# of the glyphs and of the bars' bands (drawn for each driver's resolution)
# are smoothed out: the same page whatever the driver. A chart missing is
# some 9 % of the page, the banner's name 3 %.
convert "$work/pulsidor-test.png" -blur 0x2 "$work/reference.png"
for kind in pulsidor-level2 pulsidor-raw; do
  convert "$work/$kind.png" -blur 0x2 "$work/$kind-smooth.png"
  status=0
  differing=$(compare -metric AE -fuzz 10% "$work/reference.png" "$work/$kind-smooth.png" null: 2>&1) ||
    status=$?
  [ "$status" -le 1 ] || fail "the pages could not be compared: $differing"
  case $differing in '' | *[!0-9]*) fail "no count of differing pixels: $differing" ;; esac
  total=$(identify -format '%[fx:w*h]' "$work/$kind.png")
  if [ "$differing" -gt $((total / 100)) ]; then
    cp "$work/pulsidor-test.png" "$work/$kind.png" "${TMPDIR:-/tmp}/" 2>/dev/null || true
    fail "the page on $kind differs from the test queue's in $differing of $total pixels (${TMPDIR:-/tmp}/$kind.png)"
  fi
  pass "the page on $kind looks as on the test queue ($differing of $total pixels differ)"
done
