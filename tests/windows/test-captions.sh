#!/bin/sh
# The captions of the Windows program's windows, read back by OCR from the
# screen, under Wine at a scale of the screen (the system's dots per inch,
# Wine's LogPixels, which Qt follows):
#
#   with-xvfb.sh test-captions.sh PROGRAM.exe DPI
#
# DPI is 96 (100 %), 120 (125 %) or 144 (150 %). The main window, the
# about box and the print's question, each drawn whole, are photographed
# and read by read-captions.py: every caption of the windows' descriptions
# must read whole, the first capital I of "Imprimer" and "Indice de
# pression pulsée" and the space of "A propos" included, and so must the
# question (its buttons, framed, their access keys underlined, are left to
# the other tests, which press them).
set -eu
exe=$1
dpi=$2
[ -f "$exe" ] || { echo "no program at $exe" >&2; exit 77; }
command -v tesseract >/dev/null || { echo "no tesseract: scripts/setup-debian.sh installs it" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
scale=$(echo "$dpi" | awk '{ print $1 / 96 }')
test_name=captions
. "$here/prefix.sh"
keep() {
  cp "$work/$1" "${TMPDIR:-/tmp}/pulsidor-captions-$dpi-$1" &&
    echo "(the picture read: ${TMPDIR:-/tmp}/pulsidor-captions-$dpi-$1)" >&2
}
. "$here/waits.sh"

# A window's picture once drawn whole: the same twice in a row, 0.2 s
# apart, and of many colours (not the empty window of before the first
# frame). 60 s at most.
drawn_as() {
  import -window "$1" "$work/$2.a.png" 2>/dev/null &&
    [ "$(identify -format '%k' "$work/$2.a.png")" -gt 100 ] || return 1
  sleep 0.2
  import -window "$1" "$work/$2" 2>/dev/null &&
    [ "$(compare -metric AE "$work/$2" "$work/$2.a.png" null: 2>&1)" = 0 ]
}

prepare_prefix
bounded $step wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1 || { echo "FAIL: the screen's $dpi dpi could not be set (wine reg add)" >&2; exit 1; }
bounded $step wineserver -w ||
  { echo "FAIL: Wine's server did not end after the setting (wineserver -w)" >&2; exit 1; }
start_program "$exe" || { echo "FAIL: the main window did not appear" >&2; exit 1; }
wait_for drawn_as "$window" main.png || { echo "FAIL: the main window was never drawn whole" >&2; exit 1; }
size=$(identify -format '%wx%h' "$work/main.png")
expected=$(echo "$scale" | awk '{ printf "%dx%d", 792 * $1 + 0.5, 566 * $1 + 0.5 }')
[ "$size" = "$expected" ] || { echo "FAIL: the main window is $size, not $expected at $dpi dpi" >&2; exit 1; }
status=0
python3 "$here/read-captions.py" "$work/main.png" "$scale" "$top/app/principal.ui" ||
  { status=1; keep main.png; }

# The about box, by its icon.
. "$here/windows.sh"
xdotool mousemove --window "$window" "$(echo "$scale" | awk '{ printf "%d", 628 * $1 }')" \
  "$(echo "$scale" | awk '{ printf "%d", 34 * $1 }')" click 1
wait_for shown '^ A propos$' || { echo "FAIL: the about box did not appear" >&2; exit 1; }
about=$(shown '^ A propos$' | head -n 1)
wait_for drawn_as "$about" about.png || { echo "FAIL: the about box was never drawn whole" >&2; exit 1; }
python3 "$here/read-captions.py" "$work/about.png" "$scale" "$top/about/propos.ui" rows ||
  { status=1; keep about.png; }
wait_for dismiss '^ A propos$' Escape || { echo "FAIL: the about box did not close" >&2; exit 1; }

# The print's question, by the print icon; answered no.
xdotool mousemove --window "$window" "$(echo "$scale" | awk '{ printf "%d", 572 * $1 }')" \
  "$(echo "$scale" | awk '{ printf "%d", 34 * $1 }')" click 1
wait_for shown '^Confirmation$' || { echo "FAIL: the print's question did not appear" >&2; exit 1; }
question=$(shown '^Confirmation$' | head -n 1)
wait_for drawn_as "$question" question.png || { echo "FAIL: the question was never drawn whole" >&2; exit 1; }
python3 "$here/read-captions.py" "$work/question.png" "$scale" --says \
  "Imprimer le contenu de la fiche en cours" || { status=1; keep question.png; }
wait_for dismiss '^Confirmation$' Escape || { echo "FAIL: the question did not go" >&2; exit 1; }
if [ $status -eq 0 ]; then
  echo "PASS: every caption of the main window, of the about box and of the print's question reads whole at $dpi dpi"
else
  echo "FAIL: captions that do not read whole at $dpi dpi" >&2
fi
exit $status
