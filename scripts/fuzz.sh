#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz (or $BUILD_DIR) and runs each from its
# committed seed corpus (fuzz/corpus/NAME) for FUZZ_RUNS inputs or FUZZ_SECONDS seconds,
# whichever ends first. CI runs them briefly, in the build its ASan+UBSan tests ran from (it is
# configured the same way); a longer run: FUZZ_RUNS=-1 FUZZ_SECONDS=600 scripts/fuzz.sh.
# Extra arguments name the targets to run (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build-fuzz}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_load bridge_answer key_file particle_description script_parse)
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSTATION_SANITIZE=address,undefined,fuzzer-no-link >/dev/null
names=()
for target in "${targets[@]}"; do names+=("station_${target}_fuzz"); done
cmake --build "$dir" --target "${names[@]}"
for target in "${targets[@]}"; do
  echo "== fuzzing $target"
  corpus="$dir/corpus/$target"
  rm -rf "$corpus" && mkdir -p "$corpus" && cp fuzz/corpus/"$target"/* "$corpus"/
  # The readers report each bad input on stderr; -close_fd_mask=2 keeps those lines out.
  "$dir/fuzz/station_${target}_fuzz" -runs="${FUZZ_RUNS:-50000}" \
    -max_total_time="${FUZZ_SECONDS:-40}" -seed=1 -close_fd_mask=2 "$corpus"
done
