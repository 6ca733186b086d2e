#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12 (as root, or through sudo),
# and the packages named as arguments.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git python3
  libjansson-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev libdeflate-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  openjdk-17-jdk-headless
  librsvg2-bin pngquant sox libsox-fmt-mp3 festival festvox-us-slt-hts espeak-ng lame fonts-dejavu-core
  xvfb xauth pmccabe
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
