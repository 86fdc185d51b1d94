#!/usr/bin/env python3
"""Draws the input plug-in's own images: data/inzent.ico (16 and 32 pixels) and the status
panel's picture data/inzent-panel.png (96 pixels). A receiver dome under three arcs of
incoming light, drawn from plain geometry; nothing but the standard library is used."""
import math
import struct
import sys
import zlib
from pathlib import Path

NAVY = (16, 32, 96, 255)
DOME = (200, 30, 40, 255)
RIM = (60, 60, 70, 255)
WAVE = (250, 210, 60, 255)
CLEAR = (0, 0, 0, 0)


def blend(under, over, amount):
    return tuple(round(u + (o - u) * amount) for u, o in zip(under, over))


def pixel(x, y, size, with_background):
    """Colour at the centre of pixel (x, y) of a size x size picture."""
    s = size / 32.0
    cx, cy = (x + 0.5) / s, (y + 0.5) / s  # in 32-unit picture space
    colour = NAVY if with_background else CLEAR
    if with_background:
        # a rounded square
        edge = max(abs(cx - 16) - 12, abs(cy - 16) - 12)
        if edge > 2.5:
            colour = CLEAR
    # the receiver's housing and dome
    if 20 <= cy <= 27 and 7 <= cx <= 25:
        colour = RIM
    dome = math.hypot(cx - 16, cy - 21)
    if dome <= 6 and cy <= 21:
        colour = blend(DOME, (255, 255, 255, 255), max(0.0, 0.5 - dome / 12))
    # three arcs of light arriving from above
    angle = math.degrees(math.atan2(16 - cx, 21 - cy))
    if -45 <= angle <= 45 and cy < 19:
        for radius in (9.5, 13.0, 16.5):
            if abs(dome - radius) <= 1.0:
                colour = WAVE
    return colour


def rows(size, with_background):
    return [[pixel(x, y, size, with_background) for x in range(size)] for y in range(size)]


def png(size, with_background=True):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows(size, with_background))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(size):
    """One icon image as a 32-bit bottom-up bitmap with its AND mask."""
    picture = rows(size, True)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(picture) for p in row)
    stride = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(picture):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    return header + colours + mask


def ico(sizes):
    images = [dib(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    data = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data"
    (data / "inzent.ico").write_bytes(ico([16, 32]))
    (data / "inzent-panel.png").write_bytes(png(96))


if __name__ == "__main__":
    main()
