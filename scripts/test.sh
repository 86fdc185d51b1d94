#!/usr/bin/env bash
# Sets up, builds the Debian package from the release build (for the package's tests), and
# builds and runs every test: once as a normal debug build, once under AddressSanitizer +
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "=== package ==="
ZENT_JOBS="$jobs" bash scripts/package.sh

for preset in default asan; do
    echo "=== ${preset} ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "=== fuzz ==="
bash scripts/fuzz.sh 5
