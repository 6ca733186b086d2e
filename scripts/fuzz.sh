#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz (or $BUILD_DIR), against libpng and jansson
# built instrumented (scripts/fuzz-deps.sh), and runs each from its committed seed corpus
# (fuzz/corpus/NAME) for FUZZ_RUNS inputs or FUZZ_SECONDS seconds, whichever ends first. CI runs them briefly, in the build its ASan+UBSan tests ran from (it is
# configured the same way); a longer run: FUZZ_RUNS=-1 FUZZ_SECONDS=600 scripts/fuzz.sh.
# Extra arguments name the targets to run (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build-fuzz}"
targets=("$@")
# Every target of fuzz/ (fuzz/NAME_fuzz.cpp) by default.
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name="${source#fuzz/}"
    targets+=("${name%_fuzz.cpp}")
  done
fi
# libpng and jansson instrumented too (built once from Debian's sources), so that the targets
# of images and JSON see inside them.
readers="$(scripts/fuzz-deps.sh)"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSTATION_SANITIZE=address,undefined,fuzzer-no-link -DSTATION_READERS_FROM="$readers" >/dev/null
names=()
for target in "${targets[@]}"; do names+=("station_${target}_fuzz"); done
cmake --build "$dir" --target "${names[@]}"
# The targets write the files they read (the key file, an image) for every input, and the key
# file is synced: on a memory file system that costs nothing, on a disk it costs the runs.
if scratch="$(mktemp -d -p /dev/shm station-fuzz-XXXXXX 2>/dev/null)"; then
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR="$scratch"
fi
# fuzz TARGET: runs it from a copy of its corpus; its output goes to $dir/fuzz-TARGET.log and
# its exit status to $dir/fuzz-TARGET.status.
fuzz() {
  local corpus="$dir/corpus/$1"
  echo 1 >"$dir/fuzz-$1.status"
  rm -rf "$corpus" && mkdir -p "$corpus" && cp fuzz/corpus/"$1"/* "$corpus"/
  # The readers report each bad input on stderr; -close_fd_mask=2 keeps those lines out.
  # A target's dictionary (fuzz/NAME.dict) gives mutations the words of its format.
  local dict=()
  [[ -f fuzz/$1.dict ]] && dict=(-dict="fuzz/$1.dict")
  if "$dir/fuzz/station_${1}_fuzz" -runs="${FUZZ_RUNS:-50000}" "${dict[@]}" \
    -max_total_time="${FUZZ_SECONDS:-40}" -seed=1 -close_fd_mask=2 "$corpus" >"$dir/fuzz-$1.log" 2>&1; then
    echo 0 >"$dir/fuzz-$1.status"
  else
    echo $? >"$dir/fuzz-$1.status"
  fi
}
# Each target is one process on one core: as many run at once as there are cores.
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  fuzz "$target" &
done
wait
failed=()
for target in "${targets[@]}"; do
  echo "== fuzzing $target"
  cat "$dir/fuzz-$target.log"
  [[ $(cat "$dir/fuzz-$target.status") == 0 ]] || failed+=("$target")
done
if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
