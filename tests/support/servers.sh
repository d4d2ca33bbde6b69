# What the with-*.sh wrappers share, sourced by them: one private server in
# a fresh temporary folder of its own, waited for, then stopped and its
# folder removed however the command ends.
#
#   server_begin PREFIX       the folder ($server_root); stopped on exit
#   server_log FILE TITLE     the log shown (its last lines) on a failure
#   server_started PID        the server's process: it goes with the script
#   server_wait_until TEST... until TEST passes: status 1 once the server
#                             has died or ten seconds have gone by
#   server_stop               stops the server (also done on exit)
#   server_run COMMAND...     runs the command; the script ends with its status

server_root=
server_pid=
server_watchdog=
server_log_file=
server_log_title=

server_begin() {
  server_root=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap server_end EXIT
  trap 'exit 130' INT TERM HUP
}

server_log() {
  server_log_file=$1
  server_log_title=$2
}

server_started() {
  server_pid=$1
  # Should the script itself be killed outright (a test run's time limit),
  # the server still goes with it.
  (
    trap - EXIT INT TERM HUP
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    kill "$server_pid" 2>/dev/null
  ) >/dev/null 2>&1 &
  server_watchdog=$!
}

server_wait_until() {
  server_tries=0
  until "$@"; do
    server_tries=$((server_tries + 1))
    if [ $server_tries -gt 200 ] || ! kill -0 "$server_pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.05
  done
}

server_stop() {
  if [ -n "$server_watchdog" ]; then
    kill "$server_watchdog" 2>/dev/null || true
    server_watchdog=
  fi
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}

server_end() {
  status=$?
  # A reader of the log gone (a pipe closed) must not keep the folder.
  trap '' PIPE
  server_stop
  if [ $status -ne 0 ] && [ -n "$server_log_file" ] && [ -s "$server_log_file" ]; then
    echo "--- $server_log_title ---" >&2
    tail -n 40 "$server_log_file" >&2 || true
  fi
  rm -rf "$server_root"
  exit $status
}

server_run() {
  set +e
  "$@"
  status=$?
  set -e
  exit $status
}
