#!/bin/sh
# Quitting under Wine, as the physician sees it: from "Oui" at the question
# of "Quitter" (the help viewer open) to the main window gone, the viewer's
# window gone and the program's process gone, against a bare Qt window of
# the same kit closed by Alt+F4, and the same window ended by "Yes" at a
# question; then the program closed by Alt+F4 with its help open (no
# question, as the bare window). Times in ms, one line per run. With no
# window manager (Xvfb), Wine waits up to 2 s for each window it hides, the
# question's box included.
#
#   ./bench/wine-quit.sh            (RUNS=5 of each; needs build-windows,
#                                    made by scripts/package-windows.sh)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
scratch_name=pulsidor-quit
. "$top/bench/private-x.sh"
. "$top/bench/wine-prefix.sh"

now() { echo $(($(date +%s%N) / 1000000)); }
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
wait_until() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -lt 3000 ] || { echo "wine-quit.sh: timed out waiting for: $*" >&2; exit 1; }
    sleep 0.02
  done
}
# The keyboard to window $1, as a user brings it forward: raised, clicked
# in its corner, focused.
focus() {
  xdotool windowraise "$1" 2>/dev/null || true
  xdotool mousemove --window "$1" 4 4 click 1 2>/dev/null || true
  xdotool windowfocus --sync "$1" 2>/dev/null || true
}

running() {
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}

# The moments after $1 (ms) at which the window named $2 went, then the
# window named $3 (or "-"), then process $4.
watch_going() {
  t0=$1 main="" viewer="" process=""
  [ "$3" != - ] || viewer=0
  while [ -z "$main" ] || [ -z "$viewer" ] || [ -z "$process" ]; do
    t=$(now)
    [ -n "$main" ] || shown "$2" || main=$((t - t0))
    [ -n "$viewer" ] || shown "$3" || viewer=$((t - t0))
    # Gone, or a zombie its shell has not reaped yet.
    [ -n "$process" ] || running "$4" || process=$((t - t0))
    [ $((t - t0)) -lt 30000 ] || { echo "still there after 30 s: window ${main:-?} viewer ${viewer:-?} process ${process:-?}"; return; }
    sleep 0.02
  done
  echo "window $main viewer $viewer process $process"
}

# Answers Return at the question shown now, and prints, after $1, when
# the window named $2, then the window named $3 (or "-"), then process $4
# went.
answer_and_watch() {
  wait_until shown '^Confirmation$'
  box=$(xdotool search --onlyvisible --name '^Confirmation$' | head -n 1)
  focus "$box"
  sleep 0.5
  t0=$(now)
  xdotool key Return
  echo "$1 $(watch_going "$t0" "$2" "$3" "$4")"
}

# Starts the Windows program $1 (with its arguments) and waits for its
# window named $2 to show: $started is its process, $window its window.
start_and_show() {
  title=$1
  shift
  wine "$@" >/dev/null 2>&1 &
  started=$!
  wait_until shown "$title"
  sleep 1
  window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
}

i=0
while [ $i -lt "$runs" ]; do
  start_and_show '^Référence$' "$work/PULSIDOR/bench_window_labels.exe" --bare
  focus "$window"
  t0=$(now)
  xdotool key alt+F4
  echo "bare   $(watch_going "$t0" '^Référence$' - "$started")"
  wait "$started" 2>/dev/null || true

  start_and_show '^Référence$' "$work/PULSIDOR/bench_window_labels.exe" --bare --ask
  xdotool mousemove --window "$window" 300 300 click 1
  answer_and_watch asking '^Référence$' - "$started"
  wait "$started" 2>/dev/null || true

  start_and_show '^PULSIDOR 1\.3$' "$work/PULSIDOR/Pulsidor.exe"
  xdotool mousemove --window "$window" 684 34 click 1
  wait_until shown 'Aide de PULSIDOR'
  sleep 2
  xdotool mousemove --window "$window" 740 34 click 1
  answer_and_watch program '^PULSIDOR 1\.3$' 'Aide de PULSIDOR' "$started"
  wait "$started" 2>/dev/null || true

  # Closed by the desktop (Alt+F4): no question, as the bare window.
  start_and_show '^PULSIDOR 1\.3$' "$work/PULSIDOR/Pulsidor.exe"
  xdotool mousemove --window "$window" 684 34 click 1
  wait_until shown 'Aide de PULSIDOR'
  sleep 2
  focus "$window"
  t0=$(now)
  xdotool key alt+F4
  echo "closed  $(watch_going "$t0" '^PULSIDOR 1\.3$' 'Aide de PULSIDOR' "$started")"
  wait "$started" 2>/dev/null || true
  i=$((i + 1))
done
