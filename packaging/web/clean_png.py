#!/usr/bin/env python3
"""Copies a PNG picture keeping only the chunks that every decoder reads alike.

The page's pictures are decoded by the browser, which applies a picture's gamma
(gAMA), chromaticities (cHRM) and colour profile (iCCP, sRGB) where the desktop's
SDL_image ignores them. Without those chunks both show the stored values as
they are. Pixels are not touched.

Usage: clean_png.py SOURCE DESTINATION
"""
import struct
import sys

KEPT = {b"IHDR", b"PLTE", b"tRNS", b"IDAT", b"IEND"}
SIGNATURE = b"\x89PNG\r\n\x1a\n"


def main(source, destination):
    with open(source, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        sys.exit(f"{source}: not a PNG picture")
    out = [SIGNATURE]
    at = len(SIGNATURE)
    while at + 12 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        end = at + 12 + length
        if end > len(data):
            sys.exit(f"{source}: a chunk runs past the end")
        if kind in KEPT:
            out.append(data[at:end])
        at = end
        if kind == b"IEND":
            break
    with open(destination, "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
