#!/bin/sh
# Runs one command on a private X server of its own, then stops that
# server, whether the command passed or failed.
#
#   with-xvfb.sh COMMAND [ARGS...]
#
# Xvfb takes the first display number that is free and says which; the
# command gets it in DISPLAY, with Qt's X11 platform plugin and a runtime
# folder of its own.
set -eu

root=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-x.XXXXXX")
pid=
stop() {
  status=$?
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ $status -ne 0 ] && [ -s "$root/xvfb.log" ]; then
    echo "--- Xvfb log ---" >&2
    tail -n 20 "$root/xvfb.log" >&2 || true
  fi
  rm -rf "$root"
  exit $status
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" \
  >"$root/xvfb.log" 2>&1 &
pid=$!
tries=0
until [ -s "$root/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "with-xvfb.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
display=$(head -n 1 "$root/display")
mkdir -m 0700 "$root/runtime"

DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$root/runtime" "$@"
