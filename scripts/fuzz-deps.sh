#!/usr/bin/env bash
# Builds the libraries that read outside input for the game (libpng, jansson) from Debian's
# source packages with clang, instrumented as the fuzz build is (AddressSanitizer and the
# fuzzer's coverage), as static position-independent libraries in one prefix that it prints.
# Configured with -DSTATION_READERS_FROM=PREFIX, a build's fuzz targets hold these, which the
# game's library calls in place of the system's, so the targets see inside them. The prefix is kept under $STATION_FUZZ_DEPS
# (~/.cache/station-fuzz-deps), named by the source versions and this script.
set -euo pipefail
cache="${STATION_FUZZ_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/station-fuzz-deps}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
sources=(libpng1.6 jansson)
flags="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link"

who=fuzz-deps
. "$(dirname "$0")/debian-sources.sh"
debian_sources_open "$cache/apt"
versions="$(debian_source_versions "${sources[@]}")"
key="$( (echo "$versions"; clang --version | head -1; cat "$0" "$(dirname "$0")/debian-sources.sh") | sha256sum | cut -c1-16)"
prefix="$cache/$key"
if [[ -f $prefix/done ]]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
cd "$work"
debian_sources_fetch "$versions"

# One CMake project, static and position-independent (for the targets' position-independent
# executables), without its extras.
cmake_lib() {
  local dir="$1"
  shift
  CC=clang CFLAGS="$flags" cmake -S "$dir" -B "$dir/build-fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.log" 2>&1 &&
    cmake --build "$dir/build-fuzz" -j "$jobs" >>"$dir.log" 2>&1 &&
    cmake --install "$dir/build-fuzz" >>"$dir.log" 2>&1 ||
    { tail -40 "$dir.log" >&2; echo "fuzz-deps: building $dir failed" >&2; exit 1; }
}

echo "fuzz-deps: building $versions" >&2
cmake_lib "$(echo libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF
cmake_lib "$(echo jansson-*/)" -DJANSSON_BUILD_DOCS=OFF -DJANSSON_WITHOUT_TESTS=ON \
  -DJANSSON_EXAMPLES=OFF -DJANSSON_BUILD_SHARED_LIBS=OFF
echo "$versions" >"$prefix/done"
echo "$prefix"
