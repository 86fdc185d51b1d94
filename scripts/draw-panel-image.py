#!/usr/bin/env python3
"""Draws data/zent-panel.png, the plug-ins' picture: a remote control sending infrared.

Plain Python (zlib only), so it runs anywhere; the PNG is kept in the tree and this script is
needed only to change the picture.
"""
import math
import pathlib
import struct
import sys
import zlib

SIZE = 83
BACKGROUND = (223, 231, 239)
BODY, EDGE = (45, 52, 54), (30, 39, 46)
POWER, KEY, WIDE_KEY, WAVE = (231, 76, 60), (178, 190, 195), (0, 184, 148), (192, 57, 43)


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    # Infrared waves leaving the top of the remote.
    distance = math.hypot(x - 41, y - 20)
    angle = math.degrees(math.atan2(20 - y, x - 41))
    if 35 <= angle <= 145 and any(abs(distance - r) < 1.1 for r in (8, 13, 18)):
        return WAVE
    if inside_rounded(x, y, 28, 22, 54, 80, 6):
        if not inside_rounded(x, y, 29, 23, 53, 79, 5):
            return EDGE
        if math.hypot(x - 41, y - 31) <= 4:
            return POWER
        for ky in (42, 51, 60):
            for kx in (34, 41, 48):
                if inside_rounded(x, y, kx - 2, ky - 2, kx + 2, ky + 2, 1):
                    return KEY
        if inside_rounded(x, y, 34, 67, 48, 72, 2):
            return WIDE_KEY
        return BODY
    return BACKGROUND


def png(width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    default = pathlib.Path(__file__).resolve().parent.parent / "data" / "zent-panel.png"
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    target.write_bytes(png(SIZE, SIZE, colour_at))
