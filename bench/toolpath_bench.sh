#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times tornwel-nc stats on the conversion benchmark's generated CAM program
# beside cp of the same file (the I/O floor), with the peak memory of each;
# then runs it once on a program of LARGE_MEGABYTES (copies of the first) for
# its peak memory. Targets: at most 4 x cp, at most 16 MB peak at any size.
#
#   bench/toolpath_bench.sh [MEGABYTES [LARGE_MEGABYTES]]    defaults 100 and 2000; 0 skips the large run
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-100}
large=${2:-2000}
nc=build/bin/tornwel-nc
[ -x "$nc" ] || bash scripts/build.sh >/dev/null
command -v /usr/bin/time >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null
work=${BENCH_DIR:-bench/out}
mkdir -p "$work"
program="$work/CAM${size}.NC"
[ -s "$program" ] || perl bench/gen_program.pl "$size" dec > "$program"
cat "$program" > /dev/null  # in the page cache, as for cp

# Best of RUNS runs (default ten) in seconds, then one more run under
# /usr/bin/time -v for the peak resident kilobytes.
measure() {
    local best="" start end seconds
    for _ in $(seq "${RUNS:-10}"); do
        rm -f "$work/copy.NC"
        sync
        start=$EPOCHREALTIME
        "$@" > /dev/null
        end=$EPOCHREALTIME
        seconds=$(awk -v s="$start" -v e="$end" 'BEGIN{printf "%.4f", e - s}')
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    done
    rm -f "$work/copy.NC"
    /usr/bin/time -v -o "$work/time.txt" "$@" > /dev/null
    echo "$best $(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")"
}

echo "input: $(du -mL "$program" | cut -f1) MB ($(wc -l < "$program") lines)"
copy=$(measure cp "$program" "$work/copy.NC")
stats=$(measure "$nc" stats --json "$program")
awk -v c="${copy% *}" -v cm="${copy#* }" -v t="${stats% *}" -v m="${stats#* }" -v mb="$size" 'BEGIN{
    printf "cp      %6.3f s  peak %6.1f MB\n", c, cm / 1024
    printf "stats   %6.3f s  %5.1f x cp (target 4)  %6.0f MB/s  peak %6.1f MB (target 16)\n",
           t, (c > 0 ? t / c : 0), (t > 0 ? mb / t : 0), m / 1024 }'

[ "$large" -gt 0 ] || { rm -f "$work/time.txt"; exit 0; }
copies=$(( (large + size - 1) / size ))
big="$work/LARGE_TOOLPATH.NC"
for _ in $(seq "$copies"); do cat "$program"; done > "$big"
/usr/bin/time -v -o "$work/time.txt" "$nc" stats --json "$big" > /dev/null
awk -F': ' -v mb="$(du -mL "$big" | cut -f1)" '
    /Elapsed \(wall clock\)/ {wall = $2}
    /Maximum resident set size/ {peak = $2}
    END {printf "large   %d MB: %s wall, peak %.1f MB (target 16)\n", mb, wall, peak / 1024}' "$work/time.txt"
rm -f "$big" "$work/time.txt"
