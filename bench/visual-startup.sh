#!/bin/sh
# The start-up as the eye sees it: from the process start to the last
# drawing of its window before 300 ms of stillness (bench/visuallycomplete,
# through X Damage), for PULSIDOR against a bare Qt window holding the main
# window's texts in labels (the toolkit's floor for a window of text) and
# the bare window itself, taking turns in an order that rotates, on a
# private X server inside a session bus of its own, as on a desktop.
# Prints the medians, in ms, and the ratios.
#
#   ./bench/visual-startup.sh            the Linux program (Release build)
#   ./bench/visual-startup.sh --wine     the Windows program under Wine, against
#                                        the same references built with the same
#                                        kit (needs build-windows, made by
#                                        scripts/package-windows.sh)
#
# RUNS=20 rounds unless told; the first three warm the caches and are not
# kept.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-20}
mode=${1:-linux}

if [ "${PULSIDOR_VISUAL_IN_SESSION:-}" != yes ]; then
  export PULSIDOR_VISUAL_IN_SESSION=yes
  exec dbus-run-session -- sh "$0" "$@"
fi

build=${BUILD_DIR:-/tmp/pulsidor-bench}
BUILD_DIR=$build BUILD_TYPE=Release "$top/scripts/build.sh" -DPULSIDOR_BENCHMARKS=ON >/dev/null
watch="$build/bench/visuallycomplete"

# A session bus of its own: the runtime folder is the private one.
unset XDG_RUNTIME_DIR
scratch_name=pulsidor-visual
. "$top/bench/private-x.sh"

if [ "$mode" = --wine ]; then
  . "$top/bench/wine-prefix.sh"
  reference="$work/PULSIDOR/bench_window_labels.exe"
  set -- "wine $reference --bare" "wine $reference" "wine $work/PULSIDOR/Pulsidor.exe"
else
  set -- "$build/bench/bench_window_labels --bare" "$build/bench/bench_window_labels" \
    "$build/app/pulsidor"
fi
still=300
bare=$1 labels=$2 program=$3

i=-3
while [ $i -lt "$runs" ]; do
  case $(( (i + 3) % 3 )) in
    0) order="bare labels program" ;;
    1) order="labels program bare" ;;
    *) order="program bare labels" ;;
  esac
  for name in $order; do
    eval "command=\$$name"
    sleep 0.3
    # shellcheck disable=SC2086
    line=$("$watch" --still "$still" $command 2>/dev/null) ||
      { echo "visual-startup.sh: $name never drew its window" >&2; exit 1; }
    [ $i -lt 0 ] || echo "$name $line" >>"$work/times"
  done
  i=$((i + 1))
done

median_of() {
  awk -v name="$1" -v field="$2" '$1 == name { print $field }' "$work/times" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'
}
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
b=$(median_of bare 5) l=$(median_of labels 5) p=$(median_of program 5)
bm=$(median_of bare 3) lm=$(median_of labels 3) pm=$(median_of program 3)
echo "Visually complete ($mode, $runs rounds, stillness $still ms), medians from the process start:"
echo "  PULSIDOR             $p ms (mapped $pm ms)"
echo "  window of the texts  $l ms (mapped $lm ms)"
echo "  bare window          $b ms (mapped $bm ms)"
echo "  PULSIDOR over the window of the texts: $(ratio_of "$p" "$l") x (goal <= 1.10 x)"
echo "  PULSIDOR over the bare window:         $(ratio_of "$p" "$b") x"
