#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite: the core
# tests under AddressSanitizer and UndefinedBehaviorSanitizer (clang, in the
# build that also holds the fuzz targets), a short run of each fuzz target, the
# tests that start threads under ThreadSanitizer, and last every test of the
# release build. Each stage prints its time when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
stage_start=$SECONDS
stage_times=()
stage_done() {
    local line
    line=$(printf '%-34s %5d s' "$1" $((SECONDS - stage_start)))
    echo "== $line"
    stage_times+=("$line")
    stage_start=$SECONDS
}

bash scripts/setup.sh
source scripts/compiler_cache.sh
# Every source, build file and script names its licence.
bash scripts/spdx.sh check
stage_done "packages"

echo "== build: ASan + UBSan (clang, with the fuzz targets)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORNWEL_CORE_ONLY=ON \
    -DTORNWEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ "${compiler_launcher[@]}" >/dev/null
cmake --build build-fuzz
stage_done "build ASan + UBSan"

echo "== core tests under ASan + UBSan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L core
stage_done "core tests under ASan + UBSan"

echo "== fuzz targets (${FUZZ_SECONDS:=8} s each, $jobs at a time)"
fuzz_logs=$(mktemp -d)
trap 'rm -rf "$fuzz_logs"' EXIT
run_fuzzer() {
    local name corpus
    name=$(basename "$1")
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    "$1" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 "$corpus" >"$fuzz_logs/$name" 2>&1
}
export -f run_fuzzer
export FUZZ_SECONDS fuzz_logs
fuzz_failed=0
ls build-fuzz/bin/fuzz_* | xargs -P "$jobs" -I{} bash -c 'run_fuzzer "$1"' _ {} || fuzz_failed=1
for log in "$fuzz_logs"/*; do
    if [ "$fuzz_failed" -eq 0 ]; then tail -n 1 "$log"; else cat "$log"; fi
done
[ "$fuzz_failed" -eq 0 ] || exit 1
echo "fuzz: $(ls build-fuzz/bin/fuzz_* | wc -l) targets, no crash"
stage_done "fuzz targets"

echo "== tests that start threads under TSan"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORNWEL_CORE_ONLY=ON \
    -DTORNWEL_THREAD_SANITIZE=ON "${compiler_launcher[@]}" >/dev/null
cmake --build build-tsan --target threaded_test_programs
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
stage_done "threads under TSan"

echo "== build (release)"
bash scripts/build.sh
stage_done "build (release)"

echo "== every test (release)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"
stage_done "every test (release)"

echo "== stage times"
printf '%s\n' "${stage_times[@]}"
printf '%-34s %5d s\n' "total" "$SECONDS"
