# Sourced by the Windows tests: waits that end on their condition, trying
# it every 0.1 s. Each has a counter of its own, so that a brief wait may
# run inside the condition of a long one.

# Until the command succeeds: 60 s at most.
wait_for() {
  tries=0
  until "$@" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || return 1
    sleep 0.1
  done
}

# Until the command succeeds: 3 min at most, for what a loaded machine
# may take long to do (Qt Assistant's first start in a fresh prefix).
wait_for_long() {
  long=0
  until "$@" >/dev/null 2>&1; do
    long=$((long + 1))
    [ $long -lt 1800 ] || return 1
    sleep 0.1
  done
}

# Until the command succeeds: 2 s at most.
wait_for_briefly() {
  brief=0
  until "$@" >/dev/null 2>&1; do
    brief=$((brief + 1))
    [ $brief -lt 20 ] || return 1
    sleep 0.1
  done
}
