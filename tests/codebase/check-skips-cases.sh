#!/bin/sh
# The skip check of the test command (scripts/check-skips.sh), case by
# case, on runs written here: CTest's console output and LastTest.log, as a
# run and its retries leave them, against a list of skips by design of the
# test's own. Each case says what it wants; the first that is not so fails.
#
#   check-skips-cases.sh SOURCE_DIR
set -eu
check="$1/scripts/check-skips.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-skips.XXXXXX")
trap 'rm -rf "$work"' EXIT
tab=$(printf '\t')
printf '# test list\nwayland_test_x,test_x%sTestX::placed()%sthe compositor places it\n' "$tab" "$tab" \
  >"$work/design"
export PULSIDOR_SKIPS_BY_DESIGN="$work/design"

# A LastTest.log holding entry $1 with the QtTest lines that follow.
log() {
  entry=$1
  shift
  echo "1/1 Testing: $entry"
  echo "1/1 Test: $entry"
  for line in "$@"; do printf '%s\n' "$line"; done
  echo "\"$entry\" time elapsed: 00:00:01"
}
console_of() { printf '%s\n' "$@" >"$work/console"; }
passed_console() { console_of "1/1 Test #1: test_x .........   Passed    0.10 sec" "100% tests passed"; }
failures=0
# Case $1: the check, given the logs that follow, passes (0) or fails (1),
# naming $2 when it fails.
expect() {
  name=$1 want=$2 named=$3
  shift 3
  status=0
  sh "$check" "$work/console" "$@" 2>"$work/said" || status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL: $name: exit $status, not $want; it said: $(cat "$work/said")"
    failures=$((failures + 1))
  elif [ -n "$named" ] && ! grep -qF "$named" "$work/said"; then
    echo "FAIL: $name: does not name $named; it said: $(cat "$work/said")"
    failures=$((failures + 1))
  else
    echo "PASS: $name"
  fi
}

passed_console
log test_x "PASS   : TestX::initTestCase()" "PASS   : TestX::works()" >"$work/clean.log"
expect "nothing skipped passes" 0 "" "$work/clean.log"

log test_x "SKIP   : TestX::viewer() Qt Assistant is not installed" >"$work/skip.log"
expect "a skip not by design fails, named" 1 "test_x: TestX::viewer()" "$work/skip.log"

log test_x "SKIP   : TestX::rows(no room) under Wayland" >"$work/row.log"
expect "a row's skip not by design fails, named" 1 "test_x: TestX::rows(no room)" "$work/row.log"

log wayland_test_x "SKIP   : TestX::placed() the compositor places it" >"$work/designed.log"
expect "a skip by design passes" 0 "" "$work/designed.log"

log test_y "SKIP   : TestX::placed() the compositor places it" >"$work/other.log"
expect "the same function skipped in an entry not listed fails" 1 "test_y: TestX::placed()" \
  "$work/other.log"

# Under Wine the test's log comes with Windows line ends.
printf '1/1 Testing: test_x\r\nSKIP   : TestX::initTestCase() no viewer\r\n' >"$work/wine.log"
expect "a whole test skipped in initTestCase, Windows line ends, fails" 1 \
  "test_x: TestX::initTestCase()" "$work/wine.log"

# The first run skipped; its retry of another entry wrote a log of its own.
log test_z "FAIL!  : TestZ::closes() wl_proxy_unref" >"$work/retry.log"
expect "a skip of the first run is still seen after a retry" 1 "test_x: TestX::viewer()" \
  "$work/skip.log" "$work/retry.log"

console_of "1/2 Test #1: test_x .........***Skipped   0.10 sec" "100% tests passed"
expect "a whole entry skipped by its return code fails" 1 "Skipped" "$work/clean.log"
console_of "The following tests did not run:" "	  7 - test_viewer (Not Run)"
expect "an entry that did not run fails" 1 "Not Run" "$work/clean.log"

[ "$failures" -eq 0 ]
