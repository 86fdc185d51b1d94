#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs every fuzz target for a
# while on a copy of its seed corpus. A finding stops the script with the target's exit code
# and leaves the crashing input in build/fuzz/findings/.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
jobs=$(nproc)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

work=build/fuzz/work
findings=build/fuzz/findings
mkdir -p "$findings"
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    program="build/fuzz/fuzz/$target"
    [ -x "$program" ] || { echo "no fuzz program for $target" >&2; exit 1; }
    rm -rf "${work:?}/$target" && mkdir -p "$work/$target"
    cp "$corpus"* "$work/$target/"
    echo "=== $target: ${seconds} s ==="
    log="$work/$target.log"
    if ! "$program" -max_total_time="$seconds" -max_len=33000 -print_final_stats=1 \
            -artifact_prefix="$findings/$target-" "$work/$target" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "$target found a fault: see $findings" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$log" || true
done
echo "fuzzing done: no finding"
