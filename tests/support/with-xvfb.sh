#!/bin/sh
# Runs one command on a private X server of its own, then stops that
# server, whether the command passed or failed.
#
#   with-xvfb.sh COMMAND [ARGS...]
#
# The command gets the server's display in DISPLAY, with Qt's X11 platform
# plugin and a runtime folder of its own. The screen is 1280 x 1024 unless
# PULSIDOR_SCREEN names another size (WIDTHxHEIGHT).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/servers.sh"
server_begin pulsidor-x
root=$server_root
server_log "$root/xvfb.log" "Xvfb log"

# The display is the server's own choice (-displayfd with no number): the
# first whose sockets it can take, which no other server then can; it
# writes the number once it listens there. A display that then does not
# answer a client is said, and a new server started, three times at most.
# -noreset: left to itself, the server resets when its last client goes,
# and refuses connections meanwhile (between two programs of a test).
answers() { bounded 5 env DISPLAY=":$1" xdpyinfo >/dev/null 2>&1; }
try=1
while :; do
  : >"$root/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${PULSIDOR_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$root/display" \
    >"$root/xvfb.log" 2>&1 &
  server_started $!
  if ! server_wait_until test -s "$root/display"; then
    echo "with-xvfb.sh: Xvfb gave no display within 20 s" >&2
    exit 1
  fi
  display=$(head -n 1 "$root/display")
  answers "$display" && break
  alive=running
  [ "$(started_at "$server_pid")" = "$server_start" ] || alive=ended
  echo "with-xvfb.sh: Xvfb gave display :$display, where no client could connect (the server $alive)" >&2
  sed 's/^/  /' "$root/xvfb.log" >&2
  server_stop
  [ $try -lt 3 ] || exit 1
  try=$((try + 1))
done
mkdir -m 0700 "$root/runtime"

# Qt's X11 keyboard (libxkbcommon-x11) hands strndup() atom names that are
# not NUL-terminated: correct, but AddressSanitizer's strict string checks
# take it for an overflow. They are left out for programs on this server.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  export ASAN_OPTIONS
fi

# No session bus: nothing is started on the side for the command (the
# D-Bus library would launch one for the display).
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$root/runtime" \
  DBUS_SESSION_BUS_ADDRESS="disabled:"
# A command that fails says whether its X server was still there.
set +e
"$@"
status=$?
set -e
if [ $status -ne 0 ] && [ "$(started_at "$server_pid")" != "$server_start" ]; then
  echo "with-xvfb.sh: the X server of display :$display had ended while the command ran" >&2
fi
exit $status
