#!/usr/bin/env python3
"""Compresses what the page loads into the site, then writes the site's file list and its
offline worker.

    site_files.py SITE WORKER_TEMPLATE PAYLOAD...

Each PAYLOAD file goes into SITE as NAME.gz (gzip with no time stamp, so that the same build
gives the same bytes; the code as zopfli writes it, the wasm 3% smaller than with gzip -9,
which the first picture waits for); the page inflates it. files.json gives the version (a hash of
every file's name and contents) and each file's size (the loading bar counts bytes against
them) and SHA-256 (the page and the worker check what they get against them); for a .gz file
also the size and SHA-256 of what it holds ("inflated"), which is what a server that sends it
gzip-encoded delivers. A file of one set of pictures only is listed with its density: NAME@2x.EXT
(the pictures at two pixels a design point) with 2, and its twin NAME.EXT with 1; a visit takes
one set and the files of none. worker.js is the template with the version and the same list,
files.json itself on it. Each file is written under a temporary name and renamed."""
import gzip
import hashlib
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def write(path, data):
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(part, path)


def digest(data):
    return hashlib.sha256(data).hexdigest()


def compressed(path):
    # The packages' pictures and sounds are compressed already: zopfli would take seconds of
    # the build for 0.4% of them. One iteration: more take seconds longer for a few hundred bytes.
    if path.endswith(".data"):
        with open(path, "rb") as f:
            return gzip.compress(f.read(), compresslevel=9, mtime=0)
    return subprocess.run(["zopfli", "--i1", "-c", path], check=True, stdout=subprocess.PIPE).stdout


def densities(names):
    """{name: density} of the files that belong to one set of pictures."""
    out = {}
    for name in names:
        if "@2x." in name:
            out[name] = 2
            out[name.replace("@2x.", ".", 1)] = 1
    return {name: d for name, d in out.items() if name in names}


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: site_files.py SITE WORKER_TEMPLATE PAYLOAD...")
    site, template, payload = sys.argv[1], sys.argv[2], sys.argv[3:]
    with ThreadPoolExecutor(2) as pool:
        packed = list(pool.map(compressed, payload))
    for path, data in zip(payload, packed):
        write(os.path.join(site, os.path.basename(path) + ".gz"), data)
        # An uncompressed copy an earlier build left would be listed as part of the site.
        if os.path.exists(os.path.join(site, os.path.basename(path))):
            os.remove(os.path.join(site, os.path.basename(path)))
    names = sorted(n for n in os.listdir(site)
                   if os.path.isfile(os.path.join(site, n)) and n not in ("worker.js", "files.json")
                   and not n.endswith(".part"))
    version = hashlib.sha256()
    sizes, hashes, inflated = {}, {}, {}
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        version.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
        sizes[name] = len(data)
        hashes[name] = digest(data)
        if name.endswith(".gz"):
            inner = gzip.decompress(data)
            inflated[name] = {"size": len(inner), "sha256": digest(inner)}
    version = version.hexdigest()[:16]
    sets = densities(names)
    listing = (json.dumps({"version": version, "sizes": sizes, "sha256": hashes,
                           "inflated": inflated, "density": sets}, indent=1) + "\n").encode()
    write(os.path.join(site, "files.json"), listing)
    files = {name: {"size": sizes[name], "sha256": hashes[name],
                    **({"inflated": inflated[name]} if name in inflated else {}),
                    **({"density": sets[name]} if name in sets else {})}
             for name in names}
    files["files.json"] = {"size": len(listing), "sha256": digest(listing)}
    with open(template) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace(
        "@FILES@", json.dumps(files, indent=1, sort_keys=True))
    write(os.path.join(site, "worker.js"), worker.encode())


if __name__ == "__main__":
    main()
