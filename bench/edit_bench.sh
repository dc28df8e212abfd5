#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the program edits of tornwel-nc (renumber, clean) on the generated
# CAM-style program of bench/nc_bench.sh beside cp of the same file, with the
# peak memory of each; then on the same program made one single program with a
# jump at its end, whose sequence numbers the first pass keeps in memory.
#
#   bench/edit_bench.sh [MEGABYTES]    default 100
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-100}
nc=build/bin/tornwel-nc
[ -x "$nc" ] || bash scripts/build.sh >/dev/null
command -v /usr/bin/time >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null
work=${BENCH_DIR:-bench/out}
mkdir -p "$work"
dec="$work/CAM${size}.NC"
one="$work/ONE${size}.NC"
[ -s "$dec" ] || perl bench/gen_program.pl "$size" dec > "$dec"
# One program: the program lines go, a jump back to the first block ends it.
[ -s "$one" ] || { echo "O1000"; grep -v '^O' "$dec"; printf 'GOTO0\r\n'; } > "$one"
cat "$dec" "$one" > /dev/null  # in the page cache, as for cp

# Best of RUNS runs (default ten) in seconds, then one run under
# /usr/bin/time for the peak resident kilobytes. The previous output is
# removed and written data synced first, so that no write-back competes.
measure() {
    local best="" start end seconds kilobytes
    for _ in $(seq "${RUNS:-10}"); do
        rm -f "$work/copy.NC" "$work/out.NC"
        sync
        start=$EPOCHREALTIME
        "$@" > /dev/null 2>&1
        end=$EPOCHREALTIME
        seconds=$(awk -v s="$start" -v e="$end" 'BEGIN{printf "%.4f", e - s}')
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    done
    rm -f "$work/copy.NC" "$work/out.NC"
    /usr/bin/time -f "%M" -o "$work/time.txt" "$@" > /dev/null 2>&1
    read -r kilobytes < "$work/time.txt"
    echo "$best $kilobytes"
}

echo "input: $(du -mL "$dec" | cut -f1) MB ($(wc -l < "$dec") lines)"
floor=$(measure cp "$dec" "$work/copy.NC")
printf "%-34s %6.3f s\n" "cp" "${floor% *}"
# cp copies inside the kernel; a pass that changes the text must bring every
# byte through its own buffer and back, which is what dd does and no more.
relay=$(measure dd if="$dec" of="$work/copy.NC" bs=256k)
awk -v t="${relay% *}" -v c="${floor% *}" 'BEGIN{
    printf "%-34s %6.3f s  %5.2f x cp (reading and writing only)\n", "dd bs=256k", t, t / c }'

report() {
    local name=$1
    shift
    local result
    result=$(measure "$nc" "$@")
    awk -v n="$name" -v t="${result% *}" -v m="${result#* }" -v c="${floor% *}" 'BEGIN{
        printf "%-34s %6.3f s  %5.2f x cp (target 1.5)  peak %5.1f MB (target 16)\n",
               n, t, (c > 0 ? t / c : 0), m / 1024 }'
}

out="$work/out.NC"
report "renumber" renumber -o "$out" "$dec"
report "renumber --mode remove" renumber --mode remove -o "$out" "$dec"
report "clean --control --comments" clean --control --comments -o "$out" "$dec"
report "clean --control --comments --numbers" clean --control --comments --numbers -o "$out" "$dec"
report "clean --blanks one --upper" clean --blanks one --upper -o "$out" "$dec"
report "clean --blanks none --eol lf" clean --blanks none --eol lf -o "$out" "$dec"
echo "one program of $(grep -c '^N' "$one") numbered blocks with a jump:"
report "renumber" renumber -o "$out" "$one"
rm -f "$out" "$work/time.txt"
