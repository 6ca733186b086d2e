#!/usr/bin/env bash
# Builds the web build's libraries (zlib, libpng, SDL2, SDL2_image, SDL2_mixer, jansson,
# libdeflate) as static emscripten libraries from Debian's source packages, into one prefix
# that it prints.
# The prefix is kept under $STATION_WEB_DEPS (~/.cache/station-web-deps), named by the source
# versions and this script, so a second run with the same sources only prints it.
set -euo pipefail
# Debian's emscripten on Debian's python: a python of one's own first on PATH (pyenv's shims)
# costs a tenth of a second on each of the thousand compiler calls of the configure checks.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
here="$(cd "$(dirname "$0")" && pwd)"
cache="${STATION_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/station-web-deps}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
sources=(zlib libpng1.6 libsdl2 libsdl2-image libsdl2-mixer jansson libdeflate)

who=web-deps
. "$(dirname "$0")/debian-sources.sh"
debian_sources_open "$cache/apt"
versions="$(debian_source_versions "${sources[@]}")"
key="$( (echo "$versions"; cat "$0" "$(dirname "$0")/debian-sources.sh") | sha256sum | cut -c1-16)"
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

# One CMake project: configured for emscripten into the prefix, static, without its extras.
cmake_lib() {
  local dir="$1"
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.log" 2>&1 &&
    cmake --build "$dir/build-web" -j "$jobs" >>"$dir.log" 2>&1 &&
    cmake --install "$dir/build-web" >>"$dir.log" 2>&1 ||
    { tail -40 "$dir.log" >&2; echo "web-deps: building $dir failed" >&2; exit 1; }
}

echo "web-deps: building $versions" >&2
(cd zlib-*/ && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >../zlib.log 2>&1 &&
  emmake make -j "$jobs" install >>../zlib.log 2>&1) ||
  { tail -40 zlib.log >&2; echo "web-deps: building zlib failed" >&2; exit 1; }
cmake_lib "$(echo libpng1.6-*)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
# Without what the game never uses (game controllers and their mapping tables, haptics,
# sensors, power, locale, shared objects), which the page would download for nothing.
cmake_lib "$(echo libsdl2-2*)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOADSO=OFF
cmake_lib "$(echo libsdl2-image-*)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a"
cmake_lib "$(echo libsdl2-mixer-*)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF
cmake_lib "$(echo jansson-*)" -DJANSSON_BUILD_DOCS=OFF -DJANSSON_WITHOUT_TESTS=ON \
  -DJANSSON_EXAMPLES=OFF -DJANSSON_BUILD_SHARED_LIBS=OFF
# This libdeflate has a Makefile only.
(cd libdeflate-*/ && emmake make -j "$jobs" CC=emcc AR=emar libdeflate.a >../libdeflate.log 2>&1 &&
  cp libdeflate.h "$prefix/include/" && cp libdeflate.a "$prefix/lib/") ||
  { tail -40 libdeflate.log >&2; echo "web-deps: building libdeflate failed" >&2; exit 1; }
echo "$versions" >"$prefix/done"
echo "$prefix"
