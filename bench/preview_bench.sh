#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the toolpath preview on the generated CAM-style program of the engine
# benchmark (100 MB) and on one of LARGE_MEGABYTES (copies of it): from the P
# key in the main window's list to the whole picture drawn, the longest time
# the GUI thread did not answer meanwhile, a redraw after a zoom and after a
# pan, the peak memory above the window before P; then tornwel-nc plot to a
# 1600x1000 PNG beside tornwel-nc stats on the same file (best of three).
#
#   bench/preview_bench.sh [LARGE_MEGABYTES]    default 2000; 0 skips the large file
#
# Targets: whole picture within 1.5 s, no stall above 50 ms, redraw within
# 0.1 s, memory at most 200 MB (100 MB program) and 300 MB (2 GB), plot at
# most 2 x stats.
set -euo pipefail
cd "$(dirname "$0")/.."
large=${1:-2000}
build=${BUILD_DIR:-build}
cmake --build "$build" --target preview_bench tornwel-nc tornwel-nc-plot > /dev/null
work=${BENCH_DIR:-bench/out}
mkdir -p "$work"
base="$work/CAM100.NC"
[ -s "$base" ] || perl bench/gen_program.pl 100 dec > "$base"

best_of_three() {
    local best="" start end seconds
    for _ in 1 2 3; do
        start=$EPOCHREALTIME
        "$@" > /dev/null
        end=$EPOCHREALTIME
        seconds=$(awk -v s="$start" -v e="$end" 'BEGIN{printf "%.3f", e - s}')
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    done
    echo "$best"
}

measure() {
    local file=$1 stats plot
    cat "$file" > /dev/null
    echo "$(basename "$file"): $(du -mL "$file" | cut -f1) MB"
    QT_QPA_PLATFORM=offscreen "$build/bin/preview_bench" "$file" 2>/dev/null | sed 's/^/  /'
    stats=$(best_of_three "$build/bin/tornwel-nc" stats "$file")
    plot=$(best_of_three "$build/bin/tornwel-nc" plot "$file" -o "$work/plot.png" --size 1600x1000)
    awk -v s="$stats" -v p="$plot" 'BEGIN{
        printf "  stats %.3f s, plot 1600x1000 PNG %.3f s: %.2f x stats (target 2)\n", s, p, p / s }'
    rm -f "$work/plot.png"
}

measure "$base"
if [ "$large" -gt 0 ]; then
    big="$work/CAM${large}.NC"
    for _ in $(seq $((large / 100))); do cat "$base"; done > "$big"
    measure "$big"
    rm -f "$big"
fi
