# Sourced by the Windows tests: waits that end on their condition, trying
# it every 0.1 s, each for a time of its own (counted by the clock, not in
# tries, so that a wait that runs a slow try still ends in its time; a
# brief wait may run inside the condition of a long one), and the bounded
# steps of ../support/steps.sh.
#
# The tools that talk to the X server answer within $x_step seconds, or are
# ended and say so: a wait that tries them again still ends in its time.

. "$(dirname "$0")/../support/steps.sh"

xdotool() { bounded $x_step xdotool "$@"; }
xclip() { bounded $x_step xclip "$@"; }
import() { bounded $x_step import "$@"; }

# Until the command $2... succeeds: $1 seconds at most.
wait_seconds() {
  local limit=$1 end
  shift
  end=$(($(date +%s) + limit))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt $end ] || return 1
    sleep 0.1
  done
}

# 60 s at most.
wait_for() { wait_seconds 60 "$@"; }
# 2 s at most.
wait_for_briefly() { wait_seconds 2 "$@"; }
# 3 min at most, for what a loaded machine may take long to do (Qt
# Assistant's first start in a fresh prefix): each of its tries is bounded
# all the same.
wait_for_long() { wait_seconds 180 "$@"; }
