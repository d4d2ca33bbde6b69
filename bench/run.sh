#!/bin/sh
# Builds PULSIDOR in Release and runs every benchmark, then prints a table
# of medians, each against its goal. Start-up is measured against a bare Qt
# window of the same size drawing the same texts (the toolkit's floor for a
# window of text), with the bare empty window as a second reference, and
# memory against the bare window, all in the same run.
#
#   ./bench/run.sh            (RUNS=30 start-ups, MEDIAN=15 runs in process)
#
# Needs hyperfine, /usr/bin/time (package time), Xvfb and CUPS.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-/tmp/pulsidor-bench}
runs=${RUNS:-30}
median=${MEDIAN:-15}

BUILD_DIR=$build BUILD_TYPE=Release "$top/scripts/build.sh" -DPULSIDOR_BENCHMARKS=ON >/dev/null
bin=$build/bench

# A private X server on the first free display.
scratch_name=pulsidor-bench
. "$top/bench/private-x.sh"

# The program's start-up must really reach its charts.
"$bin/bench_startup" || { echo "run.sh: the start-up never painted both charts" >&2; exit 1; }

# Start-up, three programs: the bare window (the floor), the bare window
# drawing the main window's texts (a reference), and PULSIDOR. Each run is
# timed twice: from its start to its first frame on screen, as the program
# itself reports it (the frame is painted and flushed), and as a whole
# process to its exit right after that frame, by hyperfine. The machines
# are noisy and drift, and a process started while the display server is
# still clearing up after the one before starts later: each run waits a
# moment first, and the three take turns in an order that rotates, so that
# what drift remains falls on all alike. Medians in ms.
floor="$bin/bench_startup_floor" text="$bin/bench_startup_textfloor" start="$bin/bench_startup"
i=-3
while [ $i -lt "$runs" ]; do
  case $(( (i + 3) % 3 )) in
    0) set -- "$floor" "$text" "$start" ;;
    1) set -- "$text" "$start" "$floor" ;;
    *) set -- "$start" "$floor" "$text" ;;
  esac
  # The first three rounds warm the caches and are not kept.
  for program in "$@"; do
    sleep 0.3
    frame=$(PULSIDOR_BENCH_T0=$(date +%s%N) "$program" 2>&1 >/dev/null | sed -n 's/^first frame: \([0-9.]*\) ms$/\1/p')
    [ $i -lt 0 ] || echo "$(basename "$program") $frame" >> "$work/frames"
  done
  hyperfine -N --style none --runs 1 --prepare "sleep 0.3" --export-csv "$work/one.csv" "$@" >/dev/null
  [ $i -lt 0 ] || awk -F, 'NR > 1 { n = split($1, part, "/"); print part[n], $4 * 1000 }' "$work/one.csv" >> "$work/whole"
  i=$((i + 1))
done
median_of() {
  awk -v name="$2" '$1 == name { print $2 }' "$1" | sort -n \
    | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'
}
floor_frame=$(median_of "$work/frames" bench_startup_floor)
text_frame=$(median_of "$work/frames" bench_startup_textfloor)
start_frame=$(median_of "$work/frames" bench_startup)
floor_ms=$(median_of "$work/whole" bench_startup_floor)
text_ms=$(median_of "$work/whole" bench_startup_textfloor)
start_ms=$(median_of "$work/whole" bench_startup)

# Memory: median peak resident set in kB over the same start-ups.
peak_kb() {
  i=0
  while [ $i -lt "$runs" ]; do
    /usr/bin/time -f %M -o "$work/rss" "$1" >/dev/null 2>&1
    tail -n 1 "$work/rss"
    i=$((i + 1))
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
floor_kb=$(peak_kb "$bin/bench_startup_floor")
start_kb=$(peak_kb "$bin/bench_startup")

# In process, QtTest's median of repeated runs, in ms.
"$bin/bench_calculate" -csv -median "$median" > "$work/calculate.csv"
sh "$top/tests/support/with-cupsd.sh" "$bin/bench_print" -csv -median "$median" > "$work/print.csv"
"$bin/bench_arrows" -csv -median 5 holdUpFrom100To180 > "$work/arrows.csv"
# The person who watches the number, over every target by the hold's pace,
# and over a sample on the real boxes.
"$bin/bench_arrows" personOverEveryTarget personOnTheRealBoxes > "$work/person.txt" || true
result() { awk -F, -v fn="\"$2\"" -v tag="\"$3\"" '$1 == fn && $2 == tag { printf "%.2f", $4 }' "$1"; }
calc_normal=$(result "$work/calculate.csv" calculateAndRepaint "normal 125/80")
calc_grade3=$(result "$work/calculate.csv" calculateAndRepaint "grade 3 230/125")
calc_apart=$(result "$work/calculate.csv" calculateAndRepaint "arms 20 apart 145/90 and 125/80")
print_queue=$(result "$work/print.csv" printToQueue "")
print_pdf=$(result "$work/print.csv" drawIntoPdf "")
arrows_ms=$(result "$work/arrows.csv" holdUpFrom100To180 "")
person() { sed -n "s/^$1 *median \([0-9.]*\) s, worst \([0-9.]*\) s.*at most \([0-9]*\) mmHg$/\\$2/p" "$work/person.txt"; }
every_median=$(person "both boxes, reaction 300 ms" 1)
every_worst=$(person "both boxes, reaction 300 ms" 2)
every_over=$(person "both boxes, reaction 300 ms" 3)
real_median=$(person "real boxes, every 15th target" 1)
real_worst=$(person "real boxes, every 15th target" 2)
real_over=$(person "real boxes, every 15th target" 3)

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v + 0 <= g + 0) ? "met" : "MISSED" }'; }
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The goal is set against the bare window drawing the same texts (what any
# Qt window of text costs); the bare empty window is a second reference.
frame_ratio=$(ratio_of "$start_frame" "$text_frame")
frame_over_floor=$(ratio_of "$start_frame" "$floor_frame")
text_frame_ratio=$(ratio_of "$text_frame" "$floor_frame")
whole_ratio=$(ratio_of "$start_ms" "$text_ms")
whole_over_floor=$(ratio_of "$start_ms" "$floor_ms")
extra_mb=$(awk -v a="$start_kb" -v b="$floor_kb" 'BEGIN { printf "%.1f", (a - b) / 1024 }')

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'); $runs start-ups, QtTest -median $median"
echo
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Figure" "Median" "Goal" ""
printf '|%s|%s|%s|%s|\n' "$(printf '%40s' | tr ' ' -)" "$(printf '%28s' | tr ' ' -)" "$(printf '%14s' | tr ' ' -)" "$(printf '%8s' | tr ' ' -)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Start-up to first frame, over the texts" "$frame_ratio x ($start_frame / $text_frame ms)" "<= 1.15 x" "$(verdict "$frame_ratio" 1.15)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  over the bare empty window" "$frame_over_floor x ($start_frame / $floor_frame ms)" "" ""
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  the texts over the bare window" "$text_frame_ratio x ($text_frame / $floor_frame ms)" "" ""
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  whole processes, over the texts" "$whole_ratio x ($start_ms / $text_ms ms)" "" ""
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  whole processes, over the bare window" "$whole_over_floor x ($start_ms / $floor_ms ms)" "" ""
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Peak memory of start-up (over floor)" "+$extra_mb MB ($((start_kb / 1024)) / $((floor_kb / 1024)) MB)" "<= +15 MB" "$(verdict "$extra_mb" 15)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Calculate, charts and note, 125/80" "$calc_normal ms" "< 2 ms" "$(verdict "$calc_normal" 2)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Calculate, charts and note, 230/125" "$calc_grade3 ms" "< 2 ms" "$(verdict "$calc_grade3" 2)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Calculate, charts and note, 20 apart" "$calc_apart ms" "< 2 ms" "$(verdict "$calc_apart" 2)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Print: \"&Oui\" to job accepted" "$print_queue ms" "< 300 ms" "$(verdict "$print_queue" 300)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "Page drawn into a PDF" "$print_pdf ms" "< 100 ms" "$(verdict "$print_pdf" 100)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "A held arrow, 100 to 180 mmHg" "$arrows_ms ms" "<= 3000 ms" "$(verdict "$arrows_ms" 3000)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "One box set, every target: median" "$every_median s" "<= 3.5 s" "$(verdict "$every_median" 3.5)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  worst" "$every_worst s" "<= 6 s" "$(verdict "$every_worst" 6)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  past the target when let go" "$every_over mmHg" "<= 8 mmHg" "$(verdict "$every_over" 8)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "One box set, real boxes: median" "$real_median s" "<= 3.5 s" "$(verdict "$real_median" 3.5)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  worst" "$real_worst s" "<= 6 s" "$(verdict "$real_worst" 6)"
printf '| %-38s | %-26s | %-12s | %-6s |\n' "  past the target when let go" "$real_over mmHg" "<= 8 mmHg" "$(verdict "$real_over" 8)"
