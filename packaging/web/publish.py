#!/usr/bin/env python3
"""Makes the published page from what Emscripten wrote: one index.html that
holds everything the first board needs, and the files of an installed page.

A phone waits a whole round trip for every request that waits on another (the
page, then its script, then the WebAssembly, the pictures and the font). Here
the page is the only such request: index.js goes inline, and the WebAssembly,
the packed pictures and the font ride along as base64 in inert <script> blocks
that the page decodes and hands to Emscripten (Module.wasmBinary,
Module.getPreloadedPackage) and to the font's FontFace.

Beside index.html: the web app manifest, its icons, the service worker (whose
cache is named after a hash of every file it keeps, see service_worker.py) and
the font's licence. Nothing depends on the folder or the time of the build:
the file packager's absolute path and random package id are replaced by fixed
ones, so two builds of the same sources are byte for byte the same.

Usage: publish.py BUILT DESTINATION ICONS LICENSE FONT
  BUILT:       the folder where Emscripten wrote index.html, .js, .wasm, .data
  DESTINATION: the published folder (build-web/); its page files are replaced
  ICONS:       packaging/icons, whose slidix-192/512/maskable-512 PNGs are copied
  LICENSE:     the font's licence, published beside the page
  FONT:        the page's cut-down font
"""
import base64
import hashlib
import os
import re
import shutil
import sys

import service_worker

HERE = os.path.dirname(os.path.abspath(__file__))

# What this script writes, and what earlier builds wrote there: removed first,
# so that the folder holds the page's files and nothing else.
OWNED = ["index.html", "index.js", "index.wasm", "index.data", "times.ttf", "times.ttf.LICENSE",
         "manifest.webmanifest", "sw.js", "icons"]
ICONS = {"slidix-192.png": "icons/192.png", "slidix-512.png": "icons/512.png",
         "slidix-maskable-512.png": "icons/maskable-512.png"}


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def inert_block(name, data):
    """A <script> that the browser keeps as text and never runs."""
    return f'<script type="application/octet-stream" id="slidix-{name}">{base64.b64encode(data).decode()}</script>'


def fixed_script(script, data_path, data):
    """index.js without the build's folder or the file packager's random id."""
    script = script.replace(data_path, "index.data")
    # The package id only tells one package from another in a browser's
    # IndexedDB cache, which this page does not use: the data's hash will do.
    digest = hashlib.sha256(data).hexdigest()
    uuid = f"{digest[:8]}-{digest[8:12]}-{digest[12:16]}-{digest[16:20]}-{digest[20:32]}"
    script, count = re.subn(r'"package_uuid":"[0-9a-f-]+"', f'"package_uuid":"{uuid}"', script)
    if count != 1:
        sys.exit("publish.py: no package id in index.js")
    if os.path.isabs(data_path) and data_path in script:
        sys.exit("publish.py: the build folder is still named in index.js")
    if "</script" in script.lower():
        sys.exit("publish.py: index.js holds </script and cannot be inlined")
    return script


def main(built, destination, icons, license_file, font_file):
    html = read(os.path.join(built, "index.html"), "r")
    script = read(os.path.join(built, "index.js"), "r")
    wasm = read(os.path.join(built, "index.wasm"))
    data = read(os.path.join(built, "index.data"))
    font = read(font_file)

    # The file packager names the data by the path given to emcc.
    match = re.search(r'var PACKAGE_NAME="([^"]*)"', script)
    if not match:
        sys.exit("publish.py: no PACKAGE_NAME in index.js")
    script = fixed_script(script, match.group(1), data)

    tag = '<script async type="text/javascript" src="index.js"></script>'
    if html.count(tag) != 1 or html.count("<!-- slidix:payload -->") != 1:
        sys.exit("publish.py: index.html lacks the script's tag or the payload's marker")
    payload = "\n".join([inert_block("wasm", wasm), inert_block("data", data), inert_block("font", font)])
    html = html.replace("<!-- slidix:payload -->", payload)
    # The marker after the script says the page arrived whole (see shell.html).
    html = html.replace(tag, f"<script>{script}</script>\n<script>slidixPage.arrived();</script>")

    os.makedirs(destination, exist_ok=True)
    for name in OWNED:
        path = os.path.join(destination, name)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    with open(os.path.join(destination, "index.html"), "w", newline="\n") as f:
        f.write(html)
    shutil.copyfile(os.path.join(HERE, "manifest.webmanifest"), os.path.join(destination, "manifest.webmanifest"))
    shutil.copyfile(license_file, os.path.join(destination, "times.ttf.LICENSE"))
    os.makedirs(os.path.join(destination, "icons"))
    for source, target in ICONS.items():
        shutil.copyfile(os.path.join(icons, source), os.path.join(destination, target))
    service_worker.write(destination)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
