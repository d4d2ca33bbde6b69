#!/bin/sh
# The Windows program as its installer installs it, under Wine, on the
# private X server of with-xvfb.sh and the private print queue of
# with-cupsd.sh, in a fresh Wine prefix of its own:
#
#   with-cupsd.sh with-xvfb.sh test-installed.sh MSI [fault]
#
# Without "fault": installs a 1.2 made from the same package description,
# then the MSI silently over it, checks the folder, the Start menu shortcut
# and the one entry of the installed programs; starts the
# installed program, types an identity and the four pressures, calculates,
# reads the results back from the fields, prints through the Windows
# spooler and reads the page back from the job that reaches the queue
# (title, texts at their places); opens the about box and closes it, opens
# the help (the viewer's window appears), quits (status 0, no viewer left);
# removes the program silently and checks that nothing is left.
#
# With "fault": the printer is stopped (the queue stopped with a reason, and
# the Windows printer offline, the state Wine's spooler can hold): printing
# says that the printer is stopped, with its state, and no page is printed;
# the program is then ended by the end of the Windows session; started
# again with its help open, it is killed, and its viewer goes with it.
#
# Each step of Wine, of the X server and of the print scheduler has a time
# limit of its own (waits.sh): a step that hangs fails the test within a
# minute, named.
set -eu
msi=$1
mode=${2:-run}
if [ ! -f "$msi" ]; then
  echo "no installer at $msi: make it with scripts/package-windows.sh" >&2
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-msi.XXXXXX")
# An English Windows (Wine takes it from a C locale): the program must speak
# French all the same. In UTF-8, so that Wine hands the job's title to CUPS
# as it is.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
. "$here/waits.sh"
. "$here/wine-prefix.sh"
cleanup() {
  end_wine
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The help viewers of this Wine prefix.
viewers() {
  for process in $(pgrep -f 'assistant\.exe'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$process/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      echo "$process"
  done
}

fail() {
  echo "FAIL: $*" >&2
  {
    echo "(help viewers of this prefix: $(viewers | tr '\n' ' '))"
    echo "(windows shown:"
    on_screen
    echo ")"
  } >&2
  import -window root "$work/screen.png" 2>/dev/null &&
    cp "$work/screen.png" "${TMPDIR:-/tmp}/pulsidor-msi-$mode-failure.png" &&
    echo "(the screen at the failure: ${TMPDIR:-/tmp}/pulsidor-msi-$mode-failure.png)" >&2
  exit 1
}
pass() { echo "PASS: $*"; }
. "$here/windows.sh"

# The pages the private queue kept: a count, or a failure when the queue's
# folder cannot be read (an empty answer is no count).
kept_titles() {
  [ -d "$PULSIDOR_TEST_JOBS" ] || fail "no folder of kept jobs at '$PULSIDOR_TEST_JOBS'"
  count=$(ls "$PULSIDOR_TEST_JOBS" | grep -c '\.title$') || [ "$count" = 0 ] ||
    fail "the kept jobs could not be counted"
  echo "$count"
}

program_files="$WINEPREFIX/drive_c/Program Files/PULSIDOR"
# The package installs for all users; Wine's installer lays the Start menu
# of all users and the user's own in one place or the other.
shortcuts="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/PULSIDOR.lnk
$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/PULSIDOR.lnk"
shortcut_there() {
  echo "$shortcuts" | while IFS= read -r file; do
    [ -f "$file" ] && echo "$file"
  done | grep -q .
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The installed programs as Windows lists them, Unix line ends; status 1
# only when Wine did not answer in time (a key not there is an empty list).
installed_programs() {
  listed=0
  bounded $step wine reg query "$uninstall_key" /s >"$work/listed.txt" 2>/dev/null || listed=$?
  [ $listed -ne 124 ] || return 1
  tr -d '\r' <"$work/listed.txt"
}
# A file's Windows path, on drive Z:.
windows_path() {
  bounded $step winepath -w "$1" || fail "winepath gave no Windows path for $1"
}

bounded $step wineboot -i >/dev/null 2>&1 || fail "Wine could not prepare the prefix (wineboot -i)"
bounded $step wineserver -w || fail "Wine's server did not end after its preparation (wineserver -w)"

# --- The normal run first installs a 1.2 made from the same description
# (the same UpgradeCode): the 1.3 must replace it in place.
build=$(cd "$(dirname "$msi")" && pwd)
if [ "$mode" != fault ] && [ -f "$build/installer/pulsidor.wxs" ]; then
  sed 's/Version="1\.3"/Version="1.2"/' "$build/installer/pulsidor.wxs" >"$work/older.wxs"
  (cd "$build/stage/PULSIDOR" &&
    bounded $step wixl -a x64 -D SourceDir=. -D Win64=yes -o "$work/older.msi" "$work/older.wxs" \
      "$build/installer/files.wxs") >/dev/null 2>&1 || fail "could not make the 1.2 installer"
  bounded $step wine msiexec /i "$(windows_path "$work/older.msi")" /qn >/dev/null 2>&1 ||
    fail "the 1.2 installer failed"
  installed_programs >"$work/older.utf8" || fail "the installed programs could not be read"
  grep -q 'DisplayVersion.*1\.2' "$work/older.utf8" || fail "1.2 is not among the installed programs"
fi

# --- The package's summary, as Windows shows it: the product, 64-bit, French.
bounded $step msiinfo suminfo "$msi" | tr -d '\r' >"$work/summary.txt"
for field in "Title: PULSIDOR 1.3" "Subject: PULSIDOR 1.3" "Template: x64;1036"; do
  grep -qx "$field" "$work/summary.txt" || fail "the package's summary lacks « $field »"
done

# --- Install, silently.
installed=0
bounded $step wine msiexec /i "$(windows_path "$msi")" /qn >"$work/install.log" 2>&1 || installed=$?
[ $installed -eq 0 ] || fail "msiexec /i ended with $installed; its output: $(tail -n 20 "$work/install.log")"
[ -f "$program_files/Pulsidor.exe" ] || fail "no Pulsidor.exe in C:\\Program Files\\PULSIDOR"
[ -f "$program_files/assistant.exe" ] || fail "no help viewer installed"
[ -f "$program_files/platforms/qwindows.dll" ] || fail "no platform plugin installed"
shortcut_there || fail "no Start menu shortcut PULSIDOR"
installed_programs >"$work/uninstall.utf8" || fail "the installed programs could not be read"
grep -q 'DisplayName.*PULSIDOR' "$work/uninstall.utf8" || fail "PULSIDOR not among the installed programs"
grep -q 'Publisher.*Jean-Marc Delorme' "$work/uninstall.utf8" || fail "no publisher in the installed programs"
grep -q 'DisplayVersion.*1\.3' "$work/uninstall.utf8" || fail "no version 1.3 in the installed programs"
[ "$(grep -c 'DisplayName.*PULSIDOR' "$work/uninstall.utf8")" = 1 ] ||
  fail "PULSIDOR is listed more than once: the 1.3 did not replace the 1.2"
grep -q 'InstallLocation.*PULSIDOR' "$work/uninstall.utf8" ||
  fail "the installed programs' entry gives no install location"

# --- The same version built again (every build gives a new product code)
# installs over it in place: still one entry.
if [ "$mode" != fault ]; then
  cp "$msi" "$work/again.msi"
  product=$(tr 'a-f' 'A-F' </proc/sys/kernel/random/uuid)
  bounded $step msiinfo export "$work/again.msi" Property |
    awk -F '\t' -v code="{$product}" 'BEGIN { OFS = "\t"; RS = "\r\n"; ORS = "\r\n" }
      NR > 3 && $1 == "ProductCode" { $2 = code } { print }' >"$work/Property.idt"
  (cd "$work" && bounded $step msibuild again.msi -i Property.idt) ||
    fail "could not make the build again"
  bounded $step msiinfo export "$work/again.msi" Property | grep -q "ProductCode.*$product" ||
    fail "the build again has no product code of its own"
  bounded $step wine msiexec /i "$(windows_path "$work/again.msi")" /qn >/dev/null 2>&1 ||
    fail "the same version built again did not install over the first"
  installed_programs >"$work/again.utf8" || fail "the installed programs could not be read"
  [ "$(grep -c 'DisplayName.*PULSIDOR' "$work/again.utf8")" = 1 ] ||
    fail "the same version built again is listed beside the first"
  pass "the same version built again replaces the first in place"
fi
# The installed programs take the icon from the installer's record of the
# product (the package's ARPPRODUCTICON), kept among Windows Installer's own.
bounded $step wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  grep -q 'ProductIcon.*PulsidorIcon\.exe' || fail "no icon in the installed programs"
pass "installed: folder, shortcut, entry with publisher, version and icon"

if [ "$mode" = fault ]; then
  bounded $step cupsdisable -r "Bac vide, en maintenance" "$PULSIDOR_TEST_QUEUE" ||
    fail "could not stop the queue (cupsdisable)"
  printers='HKLM\System\CurrentControlSet\Control\Print\Printers'
  bounded $step wine reg add "$printers\\$PULSIDOR_TEST_QUEUE" /v Attributes /t REG_DWORD /d 0x400 /f \
    >/dev/null 2>&1 || fail "could not take the Windows printer offline"
fi

# --- Start the installed program, as Windows starts it.
wine "C:\\Program Files\\PULSIDOR\\Pulsidor.exe" >"$work/program.log" 2>&1 &
program=$!
program_start=$(started_at "$program")
wait_for xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' || fail "the main window did not appear"
window=$(xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 792 ] && [ "$HEIGHT" = 566 ] || fail "the main window is ${WIDTH}x$HEIGHT, not 792x566"
pass "the installed program shows its main window, 792x566"

# The program has ended: 60 s at most.
ended() { [ "$(started_at "$program")" != "$program_start" ]; }
set_field() {
  click "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
}

# New, then the identity and the pressures, then Calculate.
click 460 34
set_field 288 128 "DUPONT"
set_field 288 152 "Marie"
set_field 288 176 "01021960"
# The pressures are set with the spin boxes' arrows, from 100/60.
arrow_up() {
  xdotool mousemove --window "$window" 334 "$1" click --repeat "$2" --delay 60 1
}
arrow_up 240 50
arrow_up 264 35
arrow_up 379 32
arrow_up 403 24
click 516 34
# The result fields take no focus: their texts are read on the printed
# page, which copies them (check-page.sh).

# Print: the confirmation, answered by Enter ("&Oui" is the default).
jobs_before=$(kept_titles)
click 572 34
wait_for shown '^Confirmation$' || fail "the print confirmation did not appear"
wait_for dismiss '^Confirmation$' Return || fail "the print confirmation did not go"
if [ "$mode" = fault ]; then
  wait_for shown '^PULSIDOR 1\.3$' || fail "no message about the stopped printer"
  printf '' | xclip -selection clipboard
  # A Windows message box gives its text to Ctrl+C (asked again until the
  # box has the keyboard).
  copied() {
    answer '^PULSIDOR 1\.3$' ctrl+c
    xclip -o -selection clipboard 2>/dev/null | grep -q .
  }
  wait_for copied || fail "the message gave no text"
  xclip -o -selection clipboard >"$work/message.txt" 2>/dev/null || true
  grep -q "L'imprimante est arrêtée" "$work/message.txt" ||
    fail "the message does not say the printer is stopped: $(cat "$work/message.txt")"
  grep -q "hors connexion" "$work/message.txt" ||
    fail "the message does not give the printer's state: $(cat "$work/message.txt")"
  wait_for dismiss '^PULSIDOR 1\.3$' Return || fail "the message did not close"
  # The job waits in the stopped queue: nothing reaches the printer.
  job_waits() { bounded $x_step lpstat -o "$PULSIDOR_TEST_QUEUE" | grep -q .; }
  wait_for job_waits || fail "no job waits in the queue"
  jobs_after=$(kept_titles)
  [ "$jobs_after" = "$jobs_before" ] || fail "a page was printed on a stopped printer"
  pass "stopped printer: its message with its state, and no page printed"
else
  wait_for sh -c "ls '$PULSIDOR_TEST_JOBS'/*.title" || fail "no job reached the print queue"
  title_file=$(ls "$PULSIDOR_TEST_JOBS"/*.title | head -n 1)
  document=${title_file%.title}.pdf
  wait_for test -s "$document" || fail "the job has no document"
  [ "$(cat "$title_file")" = " Aperçu avant impression" ] ||
    fail "job title '$(cat "$title_file")', not ' Aperçu avant impression'"
  # Wine's driver writes PostScript; the queue may keep it as it came.
  if head -c 4 "$document" | grep -q '%!'; then
    bounded $step ps2pdf "$document" "$work/page.pdf" || fail "ps2pdf could not read the page"
  else
    cp "$document" "$work/page.pdf"
  fi
  bounded $step pdfinfo "$work/page.pdf" >"$work/page.info" || fail "pdfinfo could not read the page"
  [ "$(sed -n 's/^Pages: *//p' "$work/page.info")" = 1 ] || fail "not one page"
  grep -q 'Page size: *595' "$work/page.info" || fail "not an A4 page"
  bounded $step pdftotext -bbox "$work/page.pdf" "$work/page.html" ||
    fail "pdftotext could not read the page"
  # Kept for a look when asked.
  [ -z "${PULSIDOR_KEEP_PDF_DIR:-}" ] || cp "$work/page.pdf" "$PULSIDOR_KEEP_PDF_DIR/windows-page.pdf"
  if ! sh "$here/check-page.sh" "$work/page.html"; then
    cp "$work/page.pdf" "${TMPDIR:-/tmp}/pulsidor-msi-page.pdf"
    fail "the printed page is not as it should be (it is in ${TMPDIR:-/tmp}/pulsidor-msi-page.pdf)"
  fi
  pass "printed through the Windows spooler: one A4 page, its title and texts at their places"
  # Drawn in shapes and text, the page stays small: a page turned into
  # pixels somewhere on its way is ten times the size.
  bytes=$(wc -c <"$document")
  [ "$bytes" -le 1048576 ] || {
    cp "$document" "${TMPDIR:-/tmp}/pulsidor-msi-page.ps"
    fail "the page reached the print queue as $bytes bytes, more than 1 MB (it is in ${TMPDIR:-/tmp}/pulsidor-msi-page.ps)"
  }
  pass "the page reached the print queue as $bytes bytes, no more than 1 MB"
fi

# About box: opened, then closed by Escape.
click 628 34
wait_for shown '^ A propos$' || fail "the about box did not appear"
wait_for dismiss '^ A propos$' Escape || fail "the about box did not close"
pass "the about box opens and closes"

# Help: the viewer starts, then its window appears. Its first start in a
# fresh prefix may take long on a loaded machine.
some_viewer() { [ -n "$(viewers)" ]; }
open_help() {
  click 684 34
  wait_for some_viewer || fail "no help viewer started"
  wait_for_long shown 'Aide de PULSIDOR' || fail "the help viewer did not appear"
}
open_help
pass "the help viewer shows the help"

# Quit: the question, Enter; the program ends with status 0, its viewer too.
# The stopped-printer run ends the Windows session instead (log off): the
# program ends as a close does, with status 0, its viewer too.
if [ "$mode" = fault ]; then
  bounded $step wineboot --end-session >"$work/end-session.log" 2>&1 || fail "the session did not end"
  how="the session's end"
else
  click 740 34
  wait_for shown '^Confirmation$' || fail "the quit confirmation did not appear"
  wait_for dismiss '^Confirmation$' Return || fail "the quit confirmation did not go"
  how="quit"
fi
wait_for ended || fail "the program did not end"
status=0
wait "$program" || status=$?
[ "$status" = 0 ] || fail "the program ended with status $status; its output: $(tail -n 20 "$work/program.log" 2>/dev/null)"
wait_for gone 'Aide de PULSIDOR' || fail "the help viewer outlived the program"
no_viewer() { [ -z "$(viewers)" ]; }
wait_for no_viewer || fail "a help viewer is left: process $(viewers)"
pass "$how: status 0, no viewer left"

# The stopped-printer run then kills the program outright with its viewer
# open: the viewer goes with it (its job object).
if [ "$mode" = fault ]; then
  wine "C:\\Program Files\\PULSIDOR\\Pulsidor.exe" >"$work/program2.log" 2>&1 &
  program=$!
program_start=$(started_at "$program")
  wait_for xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' || fail "the program did not start again"
  window=$(xdotool search --onlyvisible --name '^PULSIDOR 1\.3$' | head -n 1)
  open_help
  # The program's own process (Wine's, for this prefix).
  for process in $(pgrep -f 'Pulsidor\.exe'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$process/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      kill -KILL "$process"
  done
  wait_for ended || fail "the killed program did not end"
  wait "$program" 2>/dev/null || true
  wait_for gone 'Aide de PULSIDOR' || fail "the help viewer outlived the killed program"
  wait_for no_viewer || fail "a help viewer is left after the kill: process $(viewers)"
  pass "killed: no viewer left"
fi

# --- Remove, silently.
removed=0
# Windows Installer's own log says why, should it fail.
bounded $step wine msiexec /x "$(windows_path "$msi")" /qn /l "$(windows_path "$work/remove-msi.log")" \
  >"$work/remove.log" 2>&1 || removed=$?
[ $removed -eq 0 ] ||
  fail "msiexec /x ended with $removed; its output: $(tail -n 20 "$work/remove.log")
Windows Installer's log: $(tail -n 30 "$work/remove-msi.log" 2>/dev/null | tr -d '\r')"
[ ! -e "$program_files" ] || fail "C:\\Program Files\\PULSIDOR is still there: $(ls "$program_files")"
! shortcut_there || fail "the Start menu shortcut is still there"
installed_programs >"$work/removed.utf8" || fail "the installed programs could not be read"
grep -q 'DisplayName.*PULSIDOR' "$work/removed.utf8" && fail "PULSIDOR is still among the installed programs"
pass "removed: no folder, no shortcut, no entry left"
