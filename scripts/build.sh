#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), passing extra arguments to CMake; only the
# targets $BUILD_TARGET names (separated by spaces) when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build}"
read -ra targets <<<"${BUILD_TARGET:-}"
# One build of a folder at a time: another (CI's cross builds, beside its other steps, build the
# native folder's targets they need) waits rather than rewriting the same files at once.
mkdir -p "$dir"
exec 9>"$dir/.build.lock"
flock 9
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" ${targets[@]:+--target "${targets[@]}"}
