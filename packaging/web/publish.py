#!/usr/bin/env python3
"""Makes the published page from what Emscripten wrote: one index.html that
holds everything the first board needs, and the files of an installed page.

A phone waits a whole round trip for every request that waits on another (the
page, then its script, then the WebAssembly, the pictures and the font). Here
the page is the only such request: index.js goes inline, and the first
board's pictures and the WebAssembly before it, and after it the font and the
end screens' pictures, ride along as base64 in inert <script> blocks, each
followed by a call that puts it to work as soon as it has come (see
shell.html): the pictures are decoded and the WebAssembly compiled while the
script is read and run, and the rest of the page is still on its way.

Beside index.html: the web app manifest, its icons, the service worker (whose
cache is named after a hash of every file it keeps, see service_worker.py) and
the font's licence. Nothing depends on the folder or the time of the build:
the page names no folder and holds no date, so two builds of the same sources
are byte for byte the same.

Usage: publish.py BUILT DESTINATION ICONS LICENSE FONT PICTURE... [--later PICTURE...]
  BUILT:       the folder where Emscripten wrote index.html, .js, .wasm
  DESTINATION: the published folder (build-web/); its page files are replaced
  ICONS:       packaging/icons, whose slidix-192/512/maskable-512 PNGs are copied
  LICENSE:     the font's licence, published beside the page
  FONT:        the page's cut-down font
  PICTURE:     the game's pictures, which it loads by their file names: those
               of its first board, then after --later those that it shows
               later (the end screens), which come last in the page and which
               the game does not wait for to start (see shell.html)
"""
import base64
import json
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
    """A <script> that the browser keeps as text and never runs, then the call
    that hands it to the page once it has come."""
    return (f'<script type="application/octet-stream" id="slidix-{name}">{base64.b64encode(data).decode()}</script>'
            f'<script>slidixPayload.arrived({json.dumps(name)});</script>')


def without_comments(html):
    """The page's own text without its comments, which are the sources' and
    which every player would download: the HTML comments, those of its style
    sheet, and the lines of its scripts that hold a comment alone.
    (Emscripten's HTML minifier fails under Debian's node modules; index.js
    comes minified, and is put in after this.)"""
    html = re.sub(r"<!--(?! slidix:payload ).*?-->\n?", "", html, flags=re.S)
    html = re.sub(r"<style>.*?</style>", lambda style: re.sub(r"[ \t]*/\*.*?\*/\n?", "", style.group(0), flags=re.S),
                  html, flags=re.S)
    return re.sub(r"(?m)^[ \t]*//.*\n", "", html)


def main(built, destination, icons, license_file, font_file, *pictures):
    later = []
    if "--later" in pictures:
        at = pictures.index("--later")
        pictures, later = pictures[:at], pictures[at + 1:]
    html = without_comments(read(os.path.join(built, "index.html"), "r"))
    script = read(os.path.join(built, "index.js"), "r")
    if built in script or os.path.abspath(built) in script:
        sys.exit("publish.py: index.js names the build folder")
    if "</script" in script.lower():
        sys.exit("publish.py: index.js holds </script and cannot be inlined")

    tag = '<script async type="text/javascript" src="index.js"></script>'
    if html.count(tag) != 1 or html.count("<!-- slidix:payload -->") != 1:
        sys.exit("publish.py: index.html lacks the script's tag or the payload's marker")
    first = [os.path.basename(picture) for picture in pictures]
    # The pictures' names come before the script, which waits for those of the
    # first board; those pictures themselves come before it too, to be decoded
    # while it comes and starts.
    listed = json.dumps({"first": first, "later": [os.path.basename(picture) for picture in later]})
    # So does the WebAssembly, compiled off the main thread while the script
    # is read and run.
    before = [(os.path.basename(picture), read(picture)) for picture in pictures]
    before.append(("wasm", read(os.path.join(built, "index.wasm"))))
    html = html.replace(tag, "\n".join([f"<script>var slidixPictures = {listed};</script>",
                                        *[inert_block(name, data) for name, data in before],
                                        f"<script>{script}</script>"]))
    parts = [("times.ttf", read(font_file))]
    parts += [(os.path.basename(picture), read(picture)) for picture in later]
    payload = [inert_block(name, data) for name, data in parts]
    # The last mark says that the page came whole (see shell.html).
    payload.append("<script>slidixPage.arrived();</script>")
    html = html.replace("<!-- slidix:payload -->", "\n".join(payload))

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
    if len(sys.argv) < 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
