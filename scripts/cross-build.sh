#!/usr/bin/env bash
# Builds the game and its tests for a phone's processor, arm64 or armhf, with Debian's cross
# compiler into build-ARCH, after installing what that needs: the compiler, the architecture's
# libraries beside this machine's, and qemu to run the result. The asset tree is this
# machine's build's (build/, or $BUILD_DIR), which it builds first. Only the targets
# $BUILD_TARGET names when it is set (say, station alone for the trace comparison).
# Then `ctest --test-dir build-ARCH` runs the tests under qemu, SamePlayAsThisMachine among
# them: the whole game gives the same trace and pictures as this machine's station.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  arm64) triple=aarch64-linux-gnu ;;
  armhf) triple=arm-linux-gnueabihf ;;
  *) echo "usage: scripts/cross-build.sh arm64|armhf" >&2; exit 2 ;;
esac
arch=$1
native="$(realpath -m "${BUILD_DIR:-build}")"

if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo dpkg --add-architecture "$arch"
  $sudo apt-get update -qq
fi
libraries=(libjansson-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev libdeflate-dev
  libx11-dev libgtest-dev libgmock-dev)
scripts/setup.sh "g++-$triple" qemu-user-static "${libraries[@]/%/:$arch}"

# The tree does not depend on the processor: drawn and synthesised once, here.
BUILD_DIR="$native" BUILD_TARGET="station station_assets" scripts/build.sh
# Optimised as a phone's build would be, without debug information (a fifth of the build's
# time), and without the benchmarks: timings under an emulator say nothing of a phone. The tests
# are listed under the emulator when they run, not after each link within a time limit: a build
# beside others, at a low priority (CI's), may wait long for the processor. The game's files are
# compiled in batches (a unity build, as the sanitizer builds are): armhf's station in 40 CPU-s
# instead of 103 on two cores.
BUILD_DIR="build-$arch" scripts/build.sh -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triple.cmake" \
  -DSTATION_NATIVE_BUILD="$native" -DSTATION_BENCH=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
