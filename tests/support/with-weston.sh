#!/bin/sh
# Runs one command on a private Wayland desktop of its own, then stops that
# desktop, whether the command passed or failed.
#
#   with-weston.sh --seat=MODULE [--screenshots] COMMAND [ARGS...]
#
# The desktop is weston's headless back end (no screen, no input device,
# drawn in memory by its CPU renderer) with its usual desktop shell. It has
# its own runtime folder (XDG_RUNTIME_DIR, mode 0700) in a fresh temporary
# folder and its own socket there; it reads no weston.ini. MODULE is the
# weston module built from weston-seat.c: it gives the desktop the seat
# (a keyboard and a pointer) that the headless back end lacks, so that the
# keyboard focus, and with it the active window, follow the compositor's
# rules as on a desktop. The command runs with WAYLAND_DISPLAY on that
# socket, QT_QPA_PLATFORM=wayland and no X display: a Qt program reaches
# the compositor or does not start at all, nothing falls back to X11 or to
# the offscreen platform. --screenshots lets weston-screenshooter take the
# desktop's picture (weston's debug protocols).
#
# Ends with status 77 (a skipped test for CTest) when weston, Qt's Wayland
# platform or the seat module is missing.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
seat=
screenshots=
while [ $# -gt 0 ]; do
  case $1 in
    --seat=*) seat=${1#--seat=} ;;
    --screenshots) screenshots=--debug ;;
    *) break ;;
  esac
  shift
done

weston=${WESTON:-weston}
if ! command -v "$weston" >/dev/null 2>&1; then
  echo "with-weston.sh: weston is not installed (Debian package weston)" >&2
  exit 77
fi
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 &&
   ! ls /usr/lib/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
  echo "with-weston.sh: Qt's Wayland platform is not installed (Debian package qt6-wayland)" >&2
  exit 77
fi

if [ -z "$seat" ] || [ ! -f "$seat" ]; then
  echo "with-weston.sh: no seat module ${seat:+at $seat }(it is built when weston's" \
    "development files, Debian package libweston-10-dev, are installed)" >&2
  exit 77
fi

. "$here/servers.sh"
server_begin pulsidor-weston
root=$server_root
server_log "$root/weston.log" "private weston log"
runtime="$root/runtime"
mkdir -m 0700 "$runtime"
name="pulsidor-wl-$$"

# 1280 x 1024: room for the main window and its dialogs under the shell's
# panel. --idle-time=0: the desktop never blanks nor locks itself.
# shellcheck disable=SC2086
XDG_RUNTIME_DIR="$runtime" "$weston" --backend=headless-backend.so --use-pixman \
  --width=1280 --height=1024 --shell=desktop-shell.so --no-config --idle-time=0 \
  --modules="$seat" --socket="$name" --log="$root/weston.log" $screenshots </dev/null >/dev/null 2>&1 &
server_started $!

weston_ready() {
  [ -S "$runtime/$name" ] && grep -q "pulsidor seat: one seat" "$root/weston.log" 2>/dev/null
}
if ! server_wait_until weston_ready; then
  echo "with-weston.sh: the private weston did not start" >&2
  exit 1
fi

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$name"
export QT_QPA_PLATFORM=wayland
unset DISPLAY
# In the sanitizers' build: what Qt's Wayland platform leaves at exit is not
# the program's. The EGL driver it tries unloads itself again: only the slow
# unwinder still names the driver's callers in such a leak's stack.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/wayland-leaks.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

# Debian 12's Qt Wayland client (6.4) can hang for good while a process tears
# its display down at the very end: ~QWaylandDisplay waits for its event
# thread, and that thread waits inside wl_display_read_events for a read
# that the main thread prepared and never finished. No code of the program
# runs there any more. Once the test has written its results, it has 30 s
# to end; past them, when gdb finds the process in that very place, the
# wrapper says so ("Qt Wayland display teardown hang"), ends the process,
# and the test's own results stand. A test that hangs anywhere else runs
# on until CTest's time limit fails it.
teardown_hang() {
  command -v gdb >/dev/null 2>&1 || return 1
  stacks=$(bounded $step gdb -p "$1" -batch -ex "thread apply all bt" 2>/dev/null) || return 1
  case $stacks in
  *"QWaylandDisplay::~QWaylandDisplay"*) ;;
  *) return 1 ;;
  esac
  case $stacks in
  *"wl_display_read_events"*) return 0 ;;
  esac
  return 1
}

out="$root/test.out"
# Made before the test starts, so that its reader below finds it at once.
: >"$out"
set +e
"$@" >"$out" 2>&1 &
test_pid=$!
test_start=$(started_at "$test_pid")
# The test's output as it comes.
tail -n +1 -f --pid="$test_pid" "$out" &
tail_pid=$!
ticks=0
while [ "$(started_at "$test_pid")" = "$test_start" ]; do
  if grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of' "$out" 2>/dev/null; then
    ticks=$((ticks + 1))
    if [ $((ticks % 150)) -eq 0 ] && teardown_hang "$test_pid"; then
      echo "with-weston.sh: Qt Wayland display teardown hang: the test ended, its process" \
        "hung in ~QWaylandDisplay; ended by the wrapper"
      signal_if KILL "$test_pid" "$test_start"
      wait "$test_pid" 2>/dev/null
      wait "$tail_pid" 2>/dev/null
      # The verdict of the results written: every run of the test counted
      # no failure.
      if grep '^Totals:' "$out" | grep -qv ' 0 failed,'; then
        exit 1
      fi
      grep -q '^Totals:' "$out" || exit 1
      exit 0
    fi
  fi
  sleep 0.2
done
wait "$test_pid"
status=$?
wait "$tail_pid"
set -e
exit $status
