#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), passing extra arguments to CMake; only the
# targets $BUILD_TARGET names (separated by spaces) when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build}"
read -ra targets <<<"${BUILD_TARGET:-}"
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" ${targets[@]:+--target "${targets[@]}"}
