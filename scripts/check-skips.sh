#!/bin/sh
# Fails, naming them, on the skips of a test run that are not part of a
# test's design (tests/skips-by-design.txt, or the list given by
# $PULSIDOR_SKIPS_BY_DESIGN): a whole test entry skipped (CTest's
# SKIP_RETURN_CODE, "Skipped" or "Not Run" in its console output), or a
# test function or row that QtTest skipped (a "SKIP   :" line in the output
# of the entry that ran it). On a machine the set-up has prepared, nothing
# else is skipped.
#
#   check-skips.sh CONSOLE LOG...
#
# CONSOLE is CTest's console output of the run and of its retries; each LOG
# is the LastTest.log of one of them (a retry writes a new one, which holds
# the retried entries alone: the skips of the first run are in the first).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
design=${PULSIDOR_SKIPS_BY_DESIGN:-$top/tests/skips-by-design.txt}
console=$1
shift
found=0
if grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Skipped|Not Run)|^[[:space:]]+[0-9]+ - .* \((Skipped|Not Run)\)$' \
    "$console" >&2; then
    echo "== skipped test entries: above" >&2
    found=1
fi
undesigned=$(awk '
    # A test run under Wine writes Windows line ends.
    { sub(/\r$/, "") }
    $0 ~ "^[0-9]+/[0-9]+ Testing: " { name = substr($0, index($0, ": ") + 2) }
    /^SKIP   : / {
        said = substr($0, 10)
        if (match(said, /^[A-Za-z0-9_:]+\([^)]*\)/)) print name "\t" substr(said, 1, RLENGTH)
    }
' "$@" | sort -u | while IFS="$(printf '\t')" read -r entry skipped; do
    if ! awk -F '\t' -v entry="$entry" -v skipped="$skipped" '
            /^#/ || NF < 3 { next }
            $2 == skipped { n = split($1, entries, ","); for (i = 1; i <= n; i++) if (entries[i] == entry) found = 1 }
            END { exit found ? 0 : 1 }
        ' "$design"; then
        echo "$entry: $skipped"
    fi
done)
if [ -n "$undesigned" ]; then
    echo "$undesigned" | sed 's/^/== skipped, and not by design (tests\/skips-by-design.txt): /' >&2
    found=1
fi
exit $found
