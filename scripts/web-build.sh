#!/usr/bin/env bash
# Builds the browser version into build-web/site (docs/web.md): the native build's asset tree
# and headless host, the emscripten libraries (scripts/web-deps.sh), then the web build.
set -euo pipefail
# Debian's emscripten on Debian's python: a python of one's own first on PATH (pyenv's shims)
# costs a tenth of a second on each of the thousand compiler calls of the configure checks.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
cd "$(dirname "$0")/.."
scripts/setup.sh emscripten dpkg-dev zopfli
BUILD_TARGET="station_assets station" scripts/build.sh
deps="$(scripts/web-deps.sh)"
# emscripten's JavaScript tools need the node modules Debian installs with it, where a node
# that is not Debian's does not look.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTATION_WEB_DEPS="$deps" -DSTATION_WEB_ASSETS="$PWD/build/assets" \
  -DSTATION_DESKTOP="$PWD/build/station" >/dev/null
cmake --build build-web
