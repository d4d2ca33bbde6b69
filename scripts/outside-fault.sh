#!/bin/sh
# Whether the failure of test TEST, as CTest's log LOG of its run holds its
# output, is one of the known faults outside the program and nothing of the
# test's own: status 0 when it is (the test may run again), 1 when it is not.
#
#   outside-fault.sh LOG TEST
#
# The known faults (scripts/test.sh says more of them):
#  - "wl_proxy_unref: Assertion": the abort of Debian 12's Qt Wayland client;
#  - "Tracer caught signal", then "LeakSanitizer has encountered a fatal
#    error": LeakSanitizer's own tracer crashing as a process ends.
# A mark of the test's own failure beside it blocks the retry: QtTest's
# "FAIL!  :", "XPASS  :" and "QFATAL :" lines, a "Totals:" line that counts a
# failure, the "FAIL: ..." line of a shell test or of a test program's own
# steps, and the sanitizers' reports of a fault of the program (an
# AddressSanitizer error, a leak found, an undefined behaviour).
set -eu
log=$1
name=$2

# The test's output in the log: from its "Testing:" line to its "time
# elapsed:" line, Windows line ends (a test run under Wine) made plain.
output=$(awk -v name="$name" '
    { sub(/\r$/, "") }
    $0 ~ "^[0-9]+/[0-9]+ Testing: " && substr($0, index($0, ": ") + 2) == name { inside = 1 }
    inside { print }
    inside && index($0, "\"" name "\" time elapsed:") == 1 { inside = 0 }
' "$log")

if printf '%s\n' "$output" | grep -qE \
    '^(FAIL!  : |XPASS  : |QFATAL : |FAIL: )|^Totals: .* [1-9][0-9]* failed,|ERROR: AddressSanitizer|ERROR: LeakSanitizer: detected memory leaks|runtime error: '; then
    exit 1
fi
case $output in
*"wl_proxy_unref: Assertion"*) exit 0 ;;
*"Tracer caught signal"*"LeakSanitizer has encountered a fatal error"*) exit 0 ;;
esac
exit 1
