#!/usr/bin/env python3
"""Writes the page's service worker (sw.js) for the files of a published folder.

The worker keeps every file of the page in one cache named after a hash of
their contents, and checks each one against its own hash as it fetches it
(Subresource Integrity). A new build changes the hash, hence sw.js, which the
browser fetches anew on every visit: the new worker fills a new cache with the
new files, all of them or none (one that does not match its hash fails the
install, and the old cache stays), then drops the old one. A player has the
old page whole or the new page whole, never a mix. The hash is that of the
files, never of the time: two builds of the same sources write the same sw.js.

Usage: service_worker.py FOLDER   (rewrites FOLDER/sw.js)
"""
import base64
import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def kept_files(folder):
    """The files that the worker keeps, as URLs relative to the folder, sorted."""
    names = []
    for directory, _, files in os.walk(folder):
        for name in files:
            relative = os.path.relpath(os.path.join(directory, name), folder).replace(os.sep, "/")
            if relative != "sw.js":
                names.append(relative)
    return sorted(names)


def write(folder):
    files = []
    whole = hashlib.sha256()
    for name in kept_files(folder):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        integrity = "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()
        whole.update(f"{name}\0{len(data)}\0".encode())
        whole.update(data)
        files.append([name, integrity])
    with open(os.path.join(HERE, "sw.js")) as f:
        template = f.read()
    worker = template.replace("'{{{ CACHE }}}'", json.dumps("slidix-" + whole.hexdigest()[:16]))
    listed = ",\n".join("  " + json.dumps(entry) for entry in files)
    worker = worker.replace("'{{{ FILES }}}'", f"[\n{listed},\n]")
    with open(os.path.join(folder, "sw.js"), "w", newline="\n") as f:
        f.write(worker)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(sys.argv[1])
