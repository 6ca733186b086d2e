#!/usr/bin/env bash
# Prints how many times faster than real time the headless built-in player plays: the whole
# game (every job that has a player) and the game up to the end of its second job, each with
# the screenshot gallery and without. The game time comes from one traced run; each wall
# time (with the processor time of that run) is the best of $RUNS (3) runs of
# $BUILD_DIR/station (build/station), started in a scratch folder so that nothing lands in
# the working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
station="$(pwd)/${BUILD_DIR:-build}/station"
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
