#!/usr/bin/env bash
# Sets up, builds and runs the main job: sends a stored command of the default configuration
# through the simulated interface and shows what the transmitter was given.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
build/release/tools/zent-send/zent-send --config data/tovrel.cfg "${1:-SONY&Power}"
