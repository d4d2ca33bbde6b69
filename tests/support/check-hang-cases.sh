#!/bin/sh
# The time limits of the tests' own steps (tests/support/steps.sh) and of
# their private servers (with-xvfb.sh, with-cupsd.sh), case by case, on
# tools made to hang for it: a step that hangs ends at its limit and is
# named; a server that never answers fails its wrapper, named, within its
# limit; a scheduler a test left stopped does not hold its wrapper, nor is
# it resumed when the run's shell ends first; two X servers started at once
# take two displays. Each case says what it wants;
# the first that is not so fails.
#
#   check-hang-cases.sh SOURCE_DIR
set -eu
support="$1/tests/support"
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-hangs.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$support/steps.sh"

# Tools that never answer, in folders of their own put first on PATH.
for tool in lpstat Xvfb; do
  mkdir -p "$work/$tool"
  printf '#!/bin/sh\nexec sleep 600\n' >"$work/$tool/$tool"
  chmod +x "$work/$tool/$tool"
done

failures=0
# Case $1: the command $5... ends with status $2 (any but 0 for "fail")
# within $3 seconds, saying $4 on its standard error (nothing to look for
# when empty).
expect() {
  name=$1 want=$2 limit=$3 said=$4
  shift 4
  started=$(date +%s)
  status=0
  # (The steps say their own word on descriptor 9: the standard error too.)
  "$@" >"$work/out" 2>"$work/said" 9>&2 &
  pid=$!
  # A case that hangs is itself ended at its limit.
  if ! wait_gone "$pid" "$limit" 9>/dev/null; then
    pkill -KILL -P "$pid" 2>/dev/null || true
    kill -KILL "$pid" 2>/dev/null || true
    echo "FAIL: $name: no end within $limit s"
    return 1
  fi
  wait "$pid" || status=$?
  took=$(($(date +%s) - started))
  if [ "$want" = fail ] && [ "$status" = 0 ] || { [ "$want" != fail ] && [ "$status" != "$want" ]; }; then
    echo "FAIL: $name: status $status, not $want; it said: $(cat "$work/said")"
  elif [ "$took" -gt "$limit" ]; then
    echo "FAIL: $name: took $took s, more than $limit s"
  elif [ -n "$said" ] && ! grep -qF -- "$said" "$work/said"; then
    echo "FAIL: $name: does not say « $said »; it said: $(cat "$work/said")"
  else
    echo "PASS: $name ($took s)"
    return 0
  fi
  return 1
}

# The cases that wait run side by side, each in a folder of its own.
case_in() {
  folder="$work/case-$1"
  mkdir -p "$folder"
  shift
  (work=$folder && "$@") >"$folder/result" 2>&1 || echo "FAIL" >>"$folder/result"
}

case_in steps expect "a step that hangs is ended at its limit and named" 124 10 "sleep 600" \
  bounded 2 sleep 600 &
case_in status expect "a step that ends gives its own status" 3 10 "" bounded 10 sh -c 'exit 3' &
case_in lpstat expect "a scheduler that never answers fails its wrapper, named" fail 45 "lpstat -r" \
  env PATH="$work/lpstat:$PATH" sh "$support/with-cupsd.sh" true &
case_in xvfb expect "an X server that gives no display fails its wrapper, named" fail 45 \
  "Xvfb gave no display" env PATH="$work/Xvfb:$PATH" sh "$support/with-xvfb.sh" true &
# SIGSTOP, as the print tests stop the scheduler; the wrapper ends it all
# the same, and none is left.
stopped() {
  sh "$support/with-cupsd.sh" sh -c 'echo "$PULSIDOR_TEST_CUPSD_PID"; kill -STOP "$PULSIDOR_TEST_CUPSD_PID"' \
    >"$work/cupsd" || return 1
  ! kill -0 "$(cat "$work/cupsd")" 2>/dev/null
}
case_in stopped expect "a scheduler left stopped ends with its wrapper" 0 30 "" stopped &
# The shell that started a run ends while a test holds its scheduler
# stopped: the run's process group, orphaned with a stopped process in it,
# is sent SIGHUP and SIGCONT by the kernel. The scheduler, in a session of
# its own, stays stopped (resumed, it would reload under the test).
orphaned() {
  # The scheduler stopped, the shell that started the run ends, and only
  # then, the shell gone, is the scheduler's state read: each step waits
  # for the one before to be done, told by a file.
  cat >"$work/stop.sh" <<STOP
kill -STOP "\$PULSIDOR_TEST_CUPSD_PID"
: >"$work/stopped-now"
end=\$((\$(date +%s) + 20))
until [ -e "$work/shell-gone" ]; do
  [ "\$(date +%s)" -lt \$end ] || break
  sleep 0.1
done
echo "state \$(ps -o stat= -p "\$PULSIDOR_TEST_CUPSD_PID")"
kill -CONT "\$PULSIDOR_TEST_CUPSD_PID"
STOP
  bash -c 'set -m; sh "$1" sh "$2" >"$3" 2>&1 &
    end=$(($(date +%s) + 20))
    until [ -e "$4" ] || [ "$(date +%s)" -ge $end ]; do sleep 0.1; done' \
    run "$support/with-cupsd.sh" "$work/stop.sh" "$work/stopped" "$work/stopped-now" 2>/dev/null
  : >"$work/shell-gone"
  end=$(($(date +%s) + 20))
  until grep -q '^state' "$work/stopped" 2>/dev/null; do
    [ "$(date +%s)" -lt $end ] || return 1
    sleep 0.1
  done
  grep '^state' "$work/stopped" >&2
  grep -q '^state T' "$work/stopped"
}
case_in orphaned expect "a stopped scheduler stays stopped when the run's shell ends first" 0 30 "" \
  orphaned &
# Two at once: each its own display, which its server chose.
two_displays() {
  sh "$support/with-xvfb.sh" sh -c 'echo "$DISPLAY"; sleep 3' >"$work/first" &
  first=$!
  sh "$support/with-xvfb.sh" sh -c 'echo "$DISPLAY"; sleep 3' >"$work/second" || return 1
  wait "$first" || return 1
  echo "displays $(cat "$work/first") and $(cat "$work/second")" >&2
  [ -s "$work/first" ] && [ "$(cat "$work/first")" != "$(cat "$work/second")" ]
}
case_in displays expect "two X servers started at once take two displays" 0 45 "" two_displays &
wait

for result in "$work"/case-*/result; do
  cat "$result"
  grep -q '^FAIL' "$result" && failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
