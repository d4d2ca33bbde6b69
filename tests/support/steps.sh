# Sourced by the test scripts and their wrappers: each external step they
# take (a tool, Wine, a server's answer) runs with a time limit of its own,
# so that a step that hangs ends the test within a minute, saying which
# step it was.
#
#   bounded SECONDS COMMAND [ARGS...]
#       runs the command (a program, not a shell function) for SECONDS at
#       most and gives its status; past them the command and whatever it
#       started are ended, the step is named on the standard error, and the
#       status is 124.
#   wait_gone PID SECONDS [START]
#       waits for the process PID, a child of the script, to end, for
#       SECONDS at most; status 1, saying so, when it is still there.
#   started_at PID
#       when the process began (the start time of its /proc stat), nothing
#       when it is gone. With its number it names the process for good: the
#       number alone comes round again within minutes on a busy machine
#       (the shell reaps its children at once, and process numbers may end
#       at 32768), and a signal sent by number to a process that has ended
#       may reach another test's server.
#   signal_if SIGNAL PID START
#       sends the signal to the process only while it is the one that began
#       at START.
#
# The limits: $x_step for a tool that talks to the X server (xdotool, xclip,
# import), $step for a step of Wine or of the print scheduler (wineboot,
# msiexec, lpadmin), both within a minute.

x_step=10
step=60

# The steps' own word goes to the script's standard error as it was when
# this was sourced, also from a step run where its errors are thrown away
# (the condition of a wait).
exec 9>&2

bounded() {
  bounded_limit=$1
  shift
  bounded_status=0
  # Its own process group, ended whole: Wine's processes go with it.
  timeout -k 5 "$bounded_limit" "$@" 9>&- || bounded_status=$?
  # 124: ended at its time; 137: killed 5 s later, having ignored the end.
  if [ $bounded_status -eq 124 ] || [ $bounded_status -eq 137 ]; then
    printf '%s: « %s » had no end within %s s: ended\n' "$(basename "$0")" "$*" "$bounded_limit" >&9
    bounded_status=124
  fi
  return $bounded_status
}

wait_gone() {
  wait_gone_end=$(($(date +%s) + $2))
  while if [ -n "${3:-}" ]; then [ "$(started_at "$1")" = "$3" ]; else kill -0 "$1" 2>/dev/null; fi; do
    if [ "$(date +%s)" -ge $wait_gone_end ]; then
      printf '%s: process %s had not ended within %s s\n' "$(basename "$0")" "$1" "$2" >&9
      return 1
    fi
    sleep 0.1
  done
}

started_at() {
  started_at_stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # The fields after the command's name, which may hold spaces: the state
  # first, the start time twentieth.
  set -- ${started_at_stat##*) }
  shift 19
  echo "$1"
}

signal_if() {
  [ -n "$3" ] && [ "$(started_at "$2")" = "$3" ] && kill -s "$1" "$2" 2>/dev/null
}
