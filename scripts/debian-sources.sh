# Sourced by the scripts that build libraries from Debian's source packages (web-deps.sh,
# fuzz-deps.sh). They keep an apt state of their own, so the machine's sources stay as they
# are: the deb-src twins of the machine's Debian entries for the release's main suite (its
# security and update suites do not always serve the sources of what they list). $who names
# the sourcing script in its messages.

# Sets apt_opts to the apt state kept in the folder $1, its lists brought up to date.
debian_sources_open() {
  local apt_dir="$1"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  python3 - "$apt_dir/parts/debian-src.sources" "$who" <<'EOF'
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
    sys.exit(f"{sys.argv[2]}: no Debian {codename} entry in /etc/apt to take sources from")
open(sys.argv[1], "w").write("\n".join(out))
EOF
  apt_opts=(-o "APT::Sandbox::User=root" -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache")
  apt-get -qq "${apt_opts[@]}" update
}

# Prints "NAME=VERSION " for each source package named, the newest version the lists hold.
debian_source_versions() {
  local s v
  for s in "$@"; do
    v="$(apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -V | tail -1)"
    [[ -n $v ]] || { echo "$who: no source package $s" >&2; return 1; }
    printf '%s=%s ' "$s" "$v"
  done
}

# Unpacks the source of each NAME=VERSION of $1 into the current folder.
debian_sources_fetch() {
  local sv
  for sv in $1; do
    apt-get -qq "${apt_opts[@]}" source "$sv" >/dev/null 2>&1 ||
      { echo "$who: cannot get the source of ${sv/=/ }" >&2; return 1; }
  done
}
