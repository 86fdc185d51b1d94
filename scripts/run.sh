#!/usr/bin/env bash
# The main job: sets up, builds, installs the plug-ins into the data folder (never replacing a
# file a person changed) and starts the host on the simulated interface, in a window when
# there is a display and without one otherwise; it prints the page addresses and runs until
# Ctrl-C. With --tour, runs the scripted tour against the host started that way.
#
# ZENT_DIR (default $XDG_DATA_HOME/zent, or ~/.local/share/zent) and ZENT_LISTEN (default
# 127.0.0.1:8080) say where; other arguments go to zent-host.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${ZENT_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zent}"
listen="${ZENT_LISTEN:-127.0.0.1:8080}"
build=build/release

if [ "${1:-}" = "--tour" ]; then
    [ -x "$build/tools/zent-send/zent-send" ] || { echo "build first: bash scripts/run.sh" >&2; exit 1; }
    exec python3 scripts/tour.py --host "$listen" --send "$build/tools/zent-send/zent-send" \
        --config "$dir/tovrel.cfg"
fi

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
"$build/app/zent-host/zent-host" --init "$dir"
exec "$build/app/zent-host/zent-host" --plugins "$dir" --listen "$listen" --driver sim "$@"
