#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#
#     scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 s, every target)
#
# The build goes to build-fuzz/ (or $VELMORA_FUZZ_BUILD_DIR). Each target starts from its seeds in
# fuzz/corpus/<target>/ and from what earlier runs found (kept in the build folder, never written
# into the seeds). $VELMORA_FUZZ_JOBS targets run at a time (default 1). A crash, a failed check,
# a timeout or a memory blow-up leaves its input in <build>/findings/<target>/ and makes the script
# fail; reproduce one with <build>/fuzz/<target> <input>.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
jobs=${VELMORA_FUZZ_JOBS:-1}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF \
    -DVELMORA_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for seeds in "$root"/fuzz/corpus/*/; do
        t=$(basename "$seeds")
        [ -x "$build/fuzz/$t" ] && targets+=("$t")
    done
fi

run_target() {
    local t=$1
    local corpus="$build/corpus/$t" findings="$build/findings/$t" log="$build/logs/$t.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    local status=0
    # -timeout: one input that takes this long counts as a hang; -rss_limit_mb: as a memory blow-up.
    "$build/fuzz/$t" "$corpus" "$root/fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 ||
        status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ "$status" -eq 0 ]; then
        printf '%-20s %12s runs  %5s inputs in corpus  no finding\n' "$t" "${runs:-?}" \
            "$(find "$corpus" -type f | wc -l)"
    else
        printf '%-20s %12s runs  FINDING (exit %d): %s\n' "$t" "${runs:-?}" "$status" \
            "$(ls -t "$findings" | head -1)"
        grep -m1 -E 'ERROR|check failed|runtime error' "$log" || true
        return 1
    fi
}

failed=0
pids=()
for t in "${targets[@]}"; do
    if [ "$jobs" -le 1 ]; then
        run_target "$t" || failed=1
        continue
    fi
    run_target "$t" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
