#!/usr/bin/env bash
# Prints how many times faster than real time the headless built-in player plays: the whole
# game (every job that has a player) and the game up to the end of its second job, each with
# the screenshot gallery and without. The game time comes from one traced run; each wall
# time (with the processor time of that run) is the best of $RUNS (3) runs of
# $BUILD_DIR/station (build/station), started in a scratch folder so that nothing lands in
# the working directory. Then, from $BUILD_DIR/bench/station_bench, the frame ratios: the
# worst frame of each scene change and the photo's frame against a steady one, and our
# drawing of job frames against the raw replay of the same SDL calls.
set -euo pipefail
cd "$(dirname "$0")/.."
station="$(pwd)/${BUILD_DIR:-build}/station"
bench="$(pwd)/${BUILD_DIR:-build}/bench/station_bench"
runs="${RUNS:-3}"
TIMEFORMAT='%3R %3U %3S'
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

"$station" --headless --autoplay --trace trace.jsonl 2>/dev/null
# The game time of the last event, and of the third job's first scene change (the end of the
# second job); the jobs are the scene classes after the selection.
read -r total jobs two < <(awk -F'"t":' '
  { split($2, a, ","); t = a[1] }
  /"ev":"scene"/ && /"class":"GamePlayScene/ && !/GamePlaySceneSelection/ {
    match($0, /"class":"[^"]*"/); c = substr($0, RSTART, RLENGTH)
    if (!(c in seen)) { seen[c] = 1; if (++n == 3) cut = t }
  }
  END { print t, n, (n >= 3 ? cut : t) }' trace.jsonl)

# best ARGS...: "wall cpu" seconds of the run with the shortest wall time of $runs runs.
best() {
  for ((i = 0; i < runs; ++i)); do
    rm -rf gallery
    { time "$station" --headless --autoplay "$@" 2>/dev/null; } 2>times
    awk '{ print $1, $2 + $3 }' times
  done | sort -n | head -1
}

printf '%-8s %7s  %-11s %7s %7s %13s\n' "play" "game s" "screenshots" "wall s" "cpu s" "x real time"
row() {
  local name=$1 game=$2 shots=$3 wall cpu
  shift 3
  read -r wall cpu < <(best "$@")
  printf '%-8s %7.1f  %-11s %7.3f %7.3f %13.0f\n' "$name" "$game" "$shots" "$wall" "$cpu" \
    "$(awk -v g="$game" -v w="$wall" 'BEGIN { print g / w }')"
}
row "2 jobs" "$two" "gallery" --seconds "$two" --shots gallery
row "2 jobs" "$two" "none" --seconds "$two"
row "$jobs jobs" "$total" "gallery" --shots gallery
row "$jobs jobs" "$total" "none"

echo
"$bench" --benchmark_filter='SceneChangeWorstFrame|PhotoFrame|JobFrameAgainstRawReplay' \
  --benchmark_format=json >bench.json 2>/dev/null
python3 - bench.json <<'EOF'
import json, re, sys

jobs = ["cleaning", "shopping", "repairing", "bag loading", "train interior", "track finding"]
runs = {re.sub(r"/iterations:\d+$", "", b["name"]): b
        for b in json.load(open(sys.argv[1]))["benchmarks"] if not b.get("error_occurred")}
cases = lambda name, first: ((n, runs[f"{name}/{n}"]) for n in range(first, 7) if f"{name}/{n}" in runs)

print(f"{'scene change':30} {'worst ms':>9} {'÷ steady':>9}   (goal ≤ 1.2)")
for n, b in cases("SceneChangeWorstFrame", 0):
    name = "main menu → selection" if n == 0 else f"selection → {jobs[n - 1]}"
    print(f"  {name:28} {b['worst_ms']:9.1f} {b['worst_per_steady']:9.2f}")
if "PhotoFrame" in runs:
    b = runs["PhotoFrame"]
    print(f"{'photo in the window':30} {'ms':>9} {'÷ steady':>9}   (goal: no stall past one frame)")
    print(f"  {'its frame':28} {b['photo_ms']:9.1f} {b['photo_per_steady']:9.2f}")
    print(f"  {'the worst of the next three':28} {'':9} {b['after_per_steady']:9.2f}")
print(f"{'job frame, ours ÷ raw SDL':30} {'ours ms':>9} {'÷ raw':>9}   (goal ≤ 1.02)")
for n, b in cases("JobFrameAgainstRawReplay", 1):
    print(f"  {jobs[n - 1]:28} {b['ours_ms']:9.2f} {b['ours_per_raw']:9.3f}")
EOF
