#!/usr/bin/env bash
# Lists every function of the game, its hosts and tools whose cyclomatic complexity (as pmccabe
# counts it, its switch cases each a branch) is above 30, and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=30
# pmccabe's notes on C++ it reads loosely (a function type as a template argument) are left
# out; it still counts those functions.
over="$(git ls-files -- '*.cpp' ':!:tests/*' ':!:fuzz/*' ':!:bench/*' | xargs pmccabe 2>/dev/null |
  awk -v limit="$limit" '$1 > limit || $2 > limit')"
if [ -n "$over" ]; then
  echo "functions above a cyclomatic complexity of $limit:"
  echo "$over"
  exit 1
fi
echo "no function above a cyclomatic complexity of $limit"
