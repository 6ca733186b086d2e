#!/usr/bin/env bash
# Sets up, builds what playing needs (the game and its asset tree, not the tests and benchmarks)
# and plays: a window where there is a display, otherwise the headless built-in player, which
# writes a screenshot of every stage into shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_TARGET="station station_assets" scripts/build.sh
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/station "$@"
fi
build/station --headless --autoplay --shots shots "$@"
echo "screenshots: $(pwd)/shots/index.html"
