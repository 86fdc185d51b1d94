#!/usr/bin/env python3
"""Draws the output plug-in's icon (data/outzent.ico) and panel picture
(data/outzent-panel.png): a remote control sending infrared waves. Plain Python, no
libraries: each pixel is shaded from a few shapes, four samples a pixel for smooth edges."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def inside_rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def shade(u, v, background):
    """Colour at (u, v) in a unit square; background is an (r, g, b, a) tuple."""
    # The remote, tilted: rotate the point into the remote's frame.
    angle = math.radians(-30)
    rx = (u - 0.38) * math.cos(angle) - (v - 0.62) * math.sin(angle)
    ry = (u - 0.38) * math.sin(angle) + (v - 0.62) * math.cos(angle)
    if inside_rounded_rect(rx, ry, -0.13, -0.34, 0.13, 0.34, 0.08):
        # Buttons: a grid of small light dots, the send LED at the top in red.
        if (rx) ** 2 + (ry + 0.27) ** 2 <= 0.035 ** 2:
            return (230, 40, 40, 255)
        for bx in (-0.06, 0.06):
            for by in (-0.12, 0.0, 0.12, 0.24):
                if (rx - bx) ** 2 + (ry - by) ** 2 <= 0.028 ** 2:
                    return (190, 200, 215, 255)
        edge = inside_rounded_rect(rx, ry, -0.11, -0.32, 0.11, 0.32, 0.065)
        return (55, 62, 78, 255) if edge else (25, 28, 36, 255)
    # Three wave arcs leaving the LED towards the top right.
    led_u, led_v = 0.38 + 0.27 * math.sin(angle) * -1, 0.62 - 0.27 * math.cos(angle)
    du, dv = u - led_u, v - led_v
    dist = math.hypot(du, dv)
    direction = math.degrees(math.atan2(-dv, du))
    if 20 <= direction <= 100:
        for radius in (0.16, 0.27, 0.38):
            if abs(dist - radius) <= 0.025:
                return (235, 70, 50, 255)
    return background


def render(size, background):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            samples = [shade((x + dx) / size, (y + dy) / size, background)
                       for dx in (0.25, 0.75) for dy in (0.25, 0.75)]
            row.append(tuple(round(sum(s[i] for s in samples) / 4) for i in range(4)))
        rows.append(row)
    return rows


def ico(entries):
    """entries: (size, png bytes); an icon file holding PNG images."""
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory = b""
    for size, data in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + directory + b"".join(data for _, data in entries)


def main(folder):
    folder = Path(folder)
    clear = (0, 0, 0, 0)
    icons = [(size, png(size, size, render(size, clear))) for size in (16, 32, 48)]
    (folder / "outzent.ico").write_bytes(ico(icons))
    (folder / "outzent-panel.png").write_bytes(png(96, 96, render(96, (236, 240, 246, 255))))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data")
