#!/usr/bin/env bash
# Builds the scene loader's fuzz target with clang into build-fuzz and runs it for a fixed
# number of inputs, starting from the committed corpus of compiled scene files.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSTATION_SANITIZE=address,undefined,fuzzer-no-link -DBUILD_TESTING=OFF -DSTATION_BENCH=OFF \
  >/dev/null
cmake --build "$dir" --target station_scene_fuzz
corpus="$dir/corpus"
rm -rf "$corpus" && mkdir -p "$corpus" && cp fuzz/corpus/* "$corpus"/
# The loader reports each damaged input on stderr; -close_fd_mask=2 keeps those lines out.
"$dir/fuzz/station_scene_fuzz" -runs="${FUZZ_RUNS:-50000}" -max_total_time=100 -seed=1 \
  -close_fd_mask=2 "$corpus"
