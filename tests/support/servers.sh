# What the with-*.sh wrappers share, sourced by them: one private server in
# a fresh temporary folder of its own, waited for, then stopped and its
# folder removed however the command ends.
#
#   server_begin PREFIX       the folder ($server_root); stopped on exit
#   server_log FILE TITLE     the log shown (its last lines) on a failure
#   server_started PID        the server's process: it goes with the script
#   server_wait_until TEST... until TEST passes: status 1 once the server
#                             has died or twenty seconds have gone by
#   server_stop               stops the server (also done on exit), within
#                             seconds even when it hangs or is stopped
#   server_run COMMAND...     runs the command; the script ends with its status
#
# They also give the wrappers the bounded steps of steps.sh.

. "$here/steps.sh"

server_root=
server_pid=
server_start=
server_watchdog=
server_watchdog_start=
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
  # The server is signalled only while it is the process that began then
  # (steps.sh: started_at), never another that took its number.
  server_start=$(started_at "$server_pid")
  # Should the script itself be killed outright (a test run's time limit),
  # the server still goes with it.
  script_start=$(started_at $$)
  (
    trap - EXIT INT TERM HUP
    while [ "$(started_at $$)" = "$script_start" ]; do sleep 1; done
    signal_if TERM "$server_pid" "$server_start"
  ) >/dev/null 2>&1 &
  server_watchdog=$!
  server_watchdog_start=$(started_at "$server_watchdog")
}

server_wait_until() {
  server_end_at=$(($(date +%s) + 20))
  until "$@"; do
    if [ "$(date +%s)" -ge $server_end_at ] || [ "$(started_at "$server_pid")" != "$server_start" ]; then
      return 1
    fi
    sleep 0.05
  done
}

server_stop() {
  if [ -n "$server_watchdog" ]; then
    signal_if TERM "$server_watchdog" "$server_watchdog_start" || true
    server_watchdog=
  fi
  if [ -n "$server_pid" ]; then
    signal_if TERM "$server_pid" "$server_start" || true
    # A server a test stopped (SIGSTOP) takes its end once it runs again.
    signal_if CONT "$server_pid" "$server_start" || true
    if ! wait_gone "$server_pid" 10 "$server_start"; then
      echo "$(basename "$0"): the server did not end within 10 s of SIGTERM: killed" >&2
      signal_if KILL "$server_pid" "$server_start" || true
    fi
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
