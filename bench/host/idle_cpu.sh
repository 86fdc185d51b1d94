#!/usr/bin/env bash
# The host's CPU use while idle with monitoring on (the receive monitor ticks every 2 ms on an
# idle line): installs the plug-ins into a scratch folder, starts zent-host without windows,
# lets it settle, and measures its user + system time over a span.
#
# usage: bench/host/idle_cpu.sh [ZENT_HOST_PROGRAM [SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-build/release/app/zent-host/zent-host}"
seconds="${2:-10}"
dir="$(mktemp -d)"
trap 'kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT

"$program" --init "$dir" >/dev/null
"$program" --plugins "$dir" --headless --listen 127.0.0.1:0 >"$dir/host.txt" 2>&1 &
pid=$!
sleep 2
grep -q "monitoring started" "$dir/host.txt" || { echo "monitoring did not start" >&2; exit 1; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "zent-host idle with monitoring on: %.2f %% of one core over %d s\n", 100 * d / hz / s, s }'
