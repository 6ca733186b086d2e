#!/usr/bin/env python3
"""Writes the site's file list and its offline worker.

    site_files.py SITE WORKER_TEMPLATE

files.json gives each file's size (the loading bar counts bytes against them) and the
version, a hash of every file's name and contents; worker.js is the template with the
version and the list. Each is written under a temporary name and renamed."""
import hashlib
import json
import os
import sys


def write(path, text):
    part = path + ".part"
    with open(part, "w") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(part, path)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: site_files.py SITE WORKER_TEMPLATE")
    site, template = sys.argv[1:]
    names = sorted(n for n in os.listdir(site)
                   if os.path.isfile(os.path.join(site, n)) and n not in ("worker.js", "files.json")
                   and not n.endswith(".part"))
    version = hashlib.sha256()
    sizes = {}
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        version.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
        sizes[name] = len(data)
    version = version.hexdigest()[:16]
    write(os.path.join(site, "files.json"),
          json.dumps({"version": version, "sizes": sizes}, indent=1) + "\n")
    with open(template) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace(
        "@FILES@", json.dumps(names + ["files.json"]))
    write(os.path.join(site, "worker.js"), worker)


if __name__ == "__main__":
    main()
