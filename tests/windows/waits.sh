# Sourced by the Windows tests: waits that end on their condition, trying
# it every 0.1 s. The count of tries is local to each wait, so that a brief
# wait may run inside the condition of a long one.

# Until the command $2... succeeds: $1 tries at most.
wait_tries() {
  local limit=$1 tries=0
  shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt "$limit" ] || return 1
    sleep 0.1
  done
}

# 60 s at most.
wait_for() { wait_tries 600 "$@"; }
# 2 s at most.
wait_for_briefly() { wait_tries 20 "$@"; }
# 3 min at most, for what a loaded machine may take long to do (Qt
# Assistant's first start in a fresh prefix).
wait_for_long() { wait_tries 1800 "$@"; }
