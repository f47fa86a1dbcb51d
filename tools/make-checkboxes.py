#!/usr/bin/python3
"""Draws the check boxes of the conversation list (flat, 18x18 RGBA PNG, rounded):
chenkbox_CheckedEnable.png (accent square with a white tick) and
chenkbox_UnCheckedEnable.png (white square with a grey hairline).
Usage: make-checkboxes.py <output folder>"""
import struct
import sys
import zlib

SIZE = 18
SAMPLES = 4
ACCENT = (0x0B, 0x6B, 0xCB)
BORDER = (0xC3, 0xC9, 0xD0)
WHITE = (0xFF, 0xFF, 0xFF)


def in_rounded(x, y, inset, radius):
    lo, hi = inset, SIZE - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return lo <= x <= hi and lo <= y <= hi and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2


def colour_at(x, y, checked):
    if not in_rounded(x, y, 1, 3.5):
        return None
    if checked:
        if near_segment(x, y, (4.8, 9.2), (7.8, 12.2), 2.2) or near_segment(x, y, (7.8, 12.2), (13.4, 6.0), 2.2):
            return WHITE
        return ACCENT
    return WHITE if in_rounded(x, y, 2, 2.5) else BORDER


def png(checked):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES, checked)
                    if c is not None:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = acc[3]
            if n == 0:
                row += bytes(4)
            else:
                row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SAMPLES * SAMPLES)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = sys.argv[1]
    for name, checked in (("chenkbox_CheckedEnable.png", True), ("chenkbox_UnCheckedEnable.png", False)):
        with open(f"{folder}/{name}", "wb") as out:
            out.write(png(checked))
