#!/bin/sh
# The test command's choice of the failed tests that may run again
# (scripts/outside-fault.sh), case by case, on CTest logs written here as a
# run leaves them: a known fault outside the program alone is retried; any
# mark of a failure of the test's own beside it is not. Each case says what
# it wants; the first that is not so fails.
#
#   check-retry-cases.sh SOURCE_DIR
set -eu
check="$1/scripts/outside-fault.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-retry.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A test's entry in a LastTest.log: entry $1, failed, with the output lines
# that follow.
entry() {
  name=$1
  shift
  echo "3/9 Testing: $name"
  echo "3/9 Test: $name"
  echo "Output:"
  echo "----------------------------------------------------------"
  for line in "$@"; do printf '%s\n' "$line"; done
  echo "<end of output>"
  echo "Test Failed."
  echo "\"$name\" time elapsed: 00:00:04"
}
abort="test_x: ../src/wayland-client.c:234: wl_proxy_unref: Assertion \`proxy->refcount > 0' failed."
tracer1="Tracer caught signal 11: addr=0x0 pc=0x4f8c8e sp=0x7f1e2dbfed10"
tracer2="==4242==LeakSanitizer has encountered a fatal error."
failures=0
# Case $1: test $3 of log $4 is retried (0) or not (1), as $2 says.
expect() {
  name=$1 want=$2 test=$3 log=$4
  status=0
  sh "$check" "$log" "$test" || status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL: $name: outside-fault.sh said $status, not $want"
    failures=$((failures + 1))
  else
    echo "PASS: $name"
  fi
}

entry wayland_test_x "PASS   : TestX::works()" "$abort" "Received signal 6 (SIGABRT)" >"$work/abort.log"
expect "the Wayland client's abort alone is retried" 0 wayland_test_x "$work/abort.log"

entry wayland_test_x "FAIL!  : TestX::works() Compared values are not the same" "$abort" \
  >"$work/qtest.log"
expect "a QtTest failure beside the abort is not retried" 1 wayland_test_x "$work/qtest.log"

entry wayland_test_desktop "PASS   : TestDesktop::cleanupTestCase()" \
  "FAIL: the Quit command answered yes did not end the program (1)" "$abort" >"$work/shell.log"
expect "a test's own « FAIL: » line beside the abort is not retried" 1 wayland_test_desktop \
  "$work/shell.log"

entry test_y "$tracer1" "$tracer2" >"$work/tracer.log"
expect "LeakSanitizer's tracer crash alone is retried" 0 test_y "$work/tracer.log"

entry test_y "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020" \
  "$tracer1" "$tracer2" >"$work/asan.log"
expect "an AddressSanitizer error beside the tracer crash is not retried" 1 test_y "$work/asan.log"

entry test_y "==4242==ERROR: LeakSanitizer: detected memory leaks" "$tracer1" "$tracer2" \
  >"$work/leak.log"
expect "a leak found beside the tracer crash is not retried" 1 test_y "$work/leak.log"

entry test_y "examination/calculation.cpp:12:5: runtime error: signed integer overflow" \
  "$tracer1" "$tracer2" >"$work/ubsan.log"
expect "an undefined behaviour beside the tracer crash is not retried" 1 test_y "$work/ubsan.log"

entry wayland_test_x "Totals: 4 passed, 1 failed, 0 skipped, 0 blacklisted, 80ms" "$abort" \
  >"$work/totals.log"
expect "a count of failures beside the abort is not retried" 1 wayland_test_x "$work/totals.log"

entry test_z "FAIL!  : TestZ::prints() Compared values are not the same" >"$work/plain.log"
expect "a failure with no outside mark is not retried" 1 test_z "$work/plain.log"

# Under Wine a test's output has Windows line ends.
printf '3/9 Testing: windows_x\r\nFAIL: the page is not A4\r\n%s\r\n"windows_x" time elapsed: 00:00:01\r\n' \
  "$abort" >"$work/wine.log"
expect "a « FAIL: » line with a Windows line end is not retried" 1 windows_x "$work/wine.log"

# Each test by its own output: one test's failure does not block another's
# retry, nor does one's outside fault excuse the other.
{
  entry wayland_test_a "$abort"
  entry wayland_test_b "FAIL!  : TestB::works() Compared values are not the same" "$abort"
} >"$work/two.log"
expect "of two tests, the one with only the abort is retried" 0 wayland_test_a "$work/two.log"
expect "of two tests, the one with its own failure is not" 1 wayland_test_b "$work/two.log"
# A name that begins another's is not that other.
{
  entry wayland_test_a_more "FAIL: its own step failed"
  entry wayland_test_a "$abort"
} >"$work/prefix.log"
expect "a test whose name begins another's is read alone" 0 wayland_test_a "$work/prefix.log"

[ "$failures" -eq 0 ]
