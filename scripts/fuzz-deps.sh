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

# Our own apt state, so the machine's sources stay as they are: the deb-src twins of the
# machine's Debian entries for the release's main suite.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
python3 - "$apt_dir/parts/debian-src.sources" <<'EOF'
import glob, re, sys
codename = dict(l.strip().split("=", 1) for l in open("/etc/os-release") if "=" in l)["VERSION_CODENAME"]
out = []
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = dict(re.findall(r"^([\w-]+):\s*(.*)$", stanza, re.M))
        if "deb" in fields.get("Types", "").split() and codename in fields.get("Suites", "").split():
            out.append(f"Types: deb-src\nURIs: {fields['URIs']}\nSuites: {codename}\n"
                       f"Components: {fields.get('Components', 'main')}\n"
                       + (f"Signed-By: {fields['Signed-By']}\n" if "Signed-By" in fields else ""))
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r"\s*deb\s+((?:\[[^\]]*\]\s+)?)(\S+)\s+(\S+)\s+(.*)", line)
        if m and m.group(3) == codename:
            out.append(f"Types: deb-src\nURIs: {m.group(2)}\nSuites: {codename}\nComponents: {m.group(4)}\n")
if not out:
    sys.exit(f"fuzz-deps: no Debian {codename} entry in /etc/apt to take sources from")
open(sys.argv[1], "w").write("\n".join(out))
EOF
apt_opts=(-o "APT::Sandbox::User=root" -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
apt-get -qq "${apt_opts[@]}" update

versions=""
for s in "${sources[@]}"; do
  v="$(apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -V | tail -1)"
  [[ -n $v ]] || { echo "fuzz-deps: no source package $s" >&2; exit 1; }
  versions+="$s=$v "
done
key="$( (echo "$versions"; clang --version | head -1; cat "$0") | sha256sum | cut -c1-16)"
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
for s in "${sources[@]}"; do
  v="${versions#*"$s="}"
  apt-get -qq "${apt_opts[@]}" source "$s=${v%% *}" >/dev/null 2>&1 ||
    { echo "fuzz-deps: cannot get the source of $s ${v%% *}" >&2; exit 1; }
done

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
