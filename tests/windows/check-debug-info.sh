#!/bin/sh
# The debug information of the Windows program, as the package gives it:
#
#   check-debug-info.sh BUILD_DIR
#
# What is installed (the staged folder the MSI and the zip carry) is
# stripped and names its debug file (a GNU debug link, whose checksum is
# that file's); the debug zip holds that file, with the program's own
# debug information: an address of TForm1::Image11Click maps, by
# addr2line, to the function and to its line in app/principal.cpp; an
# address of the help engine's module to its source.
set -eu
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
zip="$build/pulsidor-1.3-windows-x64-debug.zip"
stage="$build/stage/PULSIDOR"
[ -f "$zip" ] && [ -d "$stage" ] || { echo "no package in $build: make it with scripts/package-windows.sh" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-debug.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "PASS: $*"; }
unzip -q "$zip" -d "$work"

# The debug file of binary $1 (its path in the folder), after checking
# that the installed one is stripped and names it.
debug_file_of() {
  installed="$stage/$1"
  debug="$work/PULSIDOR/$1.debug"
  [ -f "$debug" ] || fail "no $1.debug in the debug zip"
  sections=$(x86_64-w64-mingw32-objdump -h "$installed")
  ! echo "$sections" | grep -q ' \.debug_' || fail "the installed $1 carries debug information"
  echo "$sections" | grep -q ' \.gnu_debuglink ' || fail "the installed $1 names no debug file"
  # The link, as objdump dumps it: the file's name, then, 4-byte aligned,
  # its CRC-32.
  x86_64-w64-mingw32-objdump -s -j .gnu_debuglink "$installed" >"$work/link"
  python3 - "$work/link" "$debug" "$(basename "$1").debug" <<'END' || fail "the debug link of $1 is not its debug file's"
import re, sys, zlib
link = b""
for row in open(sys.argv[1]):
    dump = re.match(r"^ [0-9a-f]+ ((?:[0-9a-f]{2,8} ?){1,4})", row)
    if dump:
        link += bytes.fromhex(dump.group(1).replace(" ", ""))
name, _, rest = link.partition(b"\0")
offset = (len(name) + 1 + 3) & ~3
crc = int.from_bytes(link[offset:offset + 4], "little")
data = open(sys.argv[2], "rb").read()
sys.exit(0 if name.decode() == sys.argv[3] and crc == zlib.crc32(data) else 1)
END
  echo "$debug"
}

# --- The program: TForm1::Image11Click, from its symbol to its line.
debug=$(debug_file_of Pulsidor.exe)
address=$(x86_64-w64-mingw32-nm -C "$debug" | awk '$2 == "T" && $3 == "TForm1::Image11Click()" { print $1 }')
[ -n "$address" ] || fail "TForm1::Image11Click has no symbol in Pulsidor.exe.debug"
# An address inside the function, as a crash would give it.
inside=$(printf '0x%x' $((0x$address + 16)))
x86_64-w64-mingw32-addr2line -f -C -e "$debug" "$inside" >"$work/where.txt"
function=$(sed -n 1p "$work/where.txt")
line=$(sed -n 2p "$work/where.txt")
[ "$function" = "TForm1::Image11Click()" ] || fail "$inside maps to « $function », not TForm1::Image11Click()"
case $line in
*/app/principal.cpp:*) ;;
*) fail "$inside of TForm1::Image11Click maps to « $line », not to app/principal.cpp" ;;
esac
number=${line##*:}
number=${number%% *}
first=$(grep -n '^void TForm1::Image11Click()' "$top/app/principal.cpp" | cut -d: -f1)
last=$(awk -v from="$first" 'NR > from && /^}/ { print NR; exit }' "$top/app/principal.cpp")
[ "$number" -ge "$first" ] && [ "$number" -le "$last" ] ||
  fail "$inside maps to line $number of app/principal.cpp, outside TForm1::Image11Click (lines $first to $last)"
pass "addr2line: $inside of Pulsidor.exe is TForm1::Image11Click() at app/principal.cpp:$number"

# --- The help engine's module: one of its functions to its source.
debug=$(debug_file_of pulsidor_helpengine.dll)
address=$(x86_64-w64-mingw32-nm "$debug" | awk '$2 == "T" { print $1 }' | while read -r a; do
  x86_64-w64-mingw32-addr2line -e "$debug" "0x$a" | grep -q 'about/help/' && { echo "$a"; break; }
done)
[ -n "$address" ] || fail "no function of pulsidor_helpengine.dll maps to the help engine's sources"
pass "addr2line: 0x$address of pulsidor_helpengine.dll is at $(x86_64-w64-mingw32-addr2line -e "$debug" "0x$address" | sed 's|.*/about/|about/|')"
