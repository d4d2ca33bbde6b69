#!/bin/sh
# The Windows installer and the folder it installs in, under Wine, in a
# fresh Wine prefix of its own:
#
#   test-install-folder.sh MSI
#
# The package's summary is French. A 1.2 made from the same package
# description is installed in a folder of the administrator's choice
# (INSTALLDIR, a name with spaces and accents); the MSI then upgrades it
# with no folder given: it goes into that same folder, which the installed
# programs' entry gives, and the program files hold nothing of it. Removed,
# it leaves neither folder, nor entry, nor the registry value where it
# remembered its folder.
set -eu
msi=$1
if [ ! -f "$msi" ]; then
  echo "no installer at $msi: make it with scripts/package-windows.sh" >&2
  exit 77
fi
build=$(cd "$(dirname "$msi")" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
test_name=folder
. "$here/prefix.sh"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "PASS: $*"; }

chosen='C:\Programmes médicaux\Tension artérielle\'
chosen_unix="$WINEPREFIX/drive_c/Programmes médicaux/Tension artérielle"
program_files="$WINEPREFIX/drive_c/Program Files/PULSIDOR"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
remembered_key='HKLM\Software\PULSIDOR'
entries() {
  bounded $step wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' >"$work/entries.txt" ||
    true
  cat "$work/entries.txt"
}

# --- The package's summary, in French: title, subject and keywords.
msiinfo suminfo "$msi" | tr -d '\r' >"$work/summary.txt"
for field in "Title: PULSIDOR 1.3" "Subject: PULSIDOR 1.3" \
  "Keywords: Programme d'installation, PULSIDOR, pression artérielle"; do
  grep -qx "$field" "$work/summary.txt" || fail "the package's summary lacks « $field »: $(cat "$work/summary.txt")"
done
pass "the package's summary is French"

prepare_prefix

# --- A 1.2 in the administrator's folder.
[ -f "$build/installer/pulsidor.wxs" ] || fail "no package description in $build/installer"
sed 's/Version="1\.3"/Version="1.2"/' "$build/installer/pulsidor.wxs" >"$work/older.wxs"
(cd "$build/stage/PULSIDOR" &&
  wixl -a x64 -D SourceDir=. -D Win64=yes -o "$work/older.msi" "$work/older.wxs" \
    "$build/installer/files.wxs") >/dev/null 2>&1 || fail "could not make the 1.2 installer"
bounded $step wine msiexec /i "$(bounded $step winepath -w "$work/older.msi")" /qn "INSTALLDIR=$chosen" \
  >"$work/older.log" 2>&1 ||
  fail "the 1.2 installer failed: $(tail -n 5 "$work/older.log")"
[ -f "$chosen_unix/Pulsidor.exe" ] || fail "the 1.2 is not in $chosen"
[ ! -e "$program_files" ] || fail "the 1.2 went into the program files all the same"
entries | grep -aq 'DisplayVersion.*1\.2' || fail "1.2 is not among the installed programs"

# --- The MSI over it, no folder given.
bounded $step wine msiexec /i "$(bounded $step winepath -w "$msi")" /qn >"$work/install.log" 2>&1 ||
  fail "msiexec /i ended with $?: $(tail -n 5 "$work/install.log")"
[ ! -e "$program_files" ] || fail "the upgrade went into the program files: $(ls "$program_files" | head)"
[ -f "$chosen_unix/Pulsidor.exe" ] || fail "no Pulsidor.exe in $chosen after the upgrade"
[ -f "$chosen_unix/platforms/qwindows.dll" ] || fail "the upgrade's files are not all in $chosen"
entries >/dev/null
[ "$(grep -ac 'DisplayName.*PULSIDOR' "$work/entries.txt")" = 1 ] ||
  fail "PULSIDOR is listed $(grep -ac 'DisplayName.*PULSIDOR' "$work/entries.txt") times, not once"
grep -aq 'DisplayVersion.*1\.3' "$work/entries.txt" || fail "the entry is not the 1.3's"
# (The installed programs give it in the system's code page.)
LC_ALL=C grep -aq 'InstallLocation.*Programmes m.*dicaux.Tension art.*rielle' "$work/entries.txt" ||
  fail "the entry does not give the chosen folder: $(grep -a InstallLocation "$work/entries.txt")"
# The folder holds the 1.3's files, none of the 1.2's left beside them:
# as many files as the MSI carries.
carried=$(msiinfo export "$msi" File | tail -n +4 | grep -c .)
there=$(find "$chosen_unix" -type f | grep -c .)
[ "$there" = "$carried" ] || fail "$there files in the chosen folder, the MSI carries $carried"
pass "upgraded in the folder it was installed in ($there files), none in the program files"

# --- Removed: nothing left.
removed=0
bounded $step wine msiexec /x "$(bounded $step winepath -w "$msi")" /qn >"$work/remove.log" 2>&1 || removed=$?
[ $removed -eq 0 ] || fail "msiexec /x ended with $removed: $(tail -n 5 "$work/remove.log")"
[ ! -e "$chosen_unix" ] || fail "the chosen folder is still there: $(find "$chosen_unix" | head)"
[ ! -e "$program_files" ] || fail "the program files hold a PULSIDOR folder"
! entries | grep -aq 'DisplayName.*PULSIDOR' || fail "PULSIDOR is still among the installed programs"
! bounded $step wine reg query "$remembered_key" >/dev/null 2>&1 || fail "the remembered folder is still in the registry"
pass "removed: no folder, no entry, nothing in the registry"
