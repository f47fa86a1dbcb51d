#!/usr/bin/python3
"""Draws the program's stock contact portraits (flat, round, 96x96 PNG):
photo_0 neutral, photo_1..10 the second set, photo_11..20 the first set, and
photo_0_SIM, the neutral portrait of a contact kept on the SIM card (a slate
background with a small SIM card at the lower right).
Usage: make-portraits.py <output folder>"""
import struct
import sys
import zlib

SIZE = 96
SAMPLES = 3  # per axis, for smooth edges

BACKGROUNDS = [
    (0x4F, 0x86, 0xC6), (0x3C, 0xA5, 0x8C), (0xE0, 0x8E, 0x45), (0x8E, 0x6C, 0xC4), (0xD9, 0x5B, 0x6E),
    (0x4B, 0xA3, 0xC9), (0x6D, 0xA0, 0x4E), (0xC7, 0x9A, 0x3A), (0x5C, 0x6B, 0xC0), (0x2E, 0x9E, 0xA6),
]
HAIR = [(0x3B, 0x2A, 0x20), (0x6B, 0x4A, 0x2F), (0x1F, 0x1F, 0x24), (0xA8, 0x6B, 0x3C), (0x8A, 0x8A, 0x8A)]
SKIN = [(0xF6, 0xD6, 0xBD), (0xE8, 0xB9, 0x96), (0xC6, 0x8E, 0x67), (0x8D, 0x5C, 0x3E), (0xFF, 0xE3, 0xCF)]
WHITE = (0xF4, 0xF6, 0xF8)


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


SIM_BACKGROUND = (0x5F, 0x6B, 0x7A)
SIM_CARD = (0xF4, 0xF6, 0xF8)
SIM_CHIP = (0xD9, 0xA4, 0x41)


def sim_badge(x, y):
    """The SIM card of photo_0_SIM: a card with a cut corner and its chip, or None."""
    left, top, right, bottom = 58, 54, 80, 82
    if not (left <= x <= right and top <= y <= bottom):
        return None
    if x - left + (y - top) < 7:
        return None  # the cut corner
    if 63 <= x <= 75 and 63 <= y <= 75:
        return SIM_CHIP
    return SIM_CARD


def colour_at(x, y, kind, n):
    """The colour of one sample point, or None outside the round picture."""
    if not inside_ellipse(x, y, 48, 48, 47.5, 47.5):
        return None
    background = BACKGROUNDS[n % len(BACKGROUNDS)]
    if kind == "sim":
        badge = sim_badge(x, y)
        if badge is not None:
            return badge
        if inside_ellipse(x, y, 42, 38, 16, 16) or (y > 58 and inside_ellipse(x, y, 42, 92, 32, 30)):
            return WHITE
        return SIM_BACKGROUND
    if kind == "neutral":
        if inside_ellipse(x, y, 48, 38, 16, 16) or (y > 58 and inside_ellipse(x, y, 48, 92, 32, 30)):
            return WHITE
        return background
    hair = HAIR[n % len(HAIR)]
    skin = SKIN[(n // 2) % len(SKIN)]
    shirt = tuple(max(0, c - 60) for c in background)
    long_hair = kind == "second"
    if y > 64 and inside_ellipse(x, y, 48, 98, 34, 32):
        return shirt
    if inside_ellipse(x, y, 48, 66, 7, 9) and y > 52:
        return skin  # neck
    if inside_ellipse(x, y, 48, 40, 15, 17):
        # Hair on top of the head; a side parting for the first set.
        top = 32 if long_hair else 31 + (x - 48) * 0.12
        return hair if y < top else skin
    if inside_ellipse(x, y, 48, 34, 17, 13) and y < 36:
        return hair
    if long_hair and inside_ellipse(x, y, 48, 50, 22, 26) and y > 30:
        return hair  # behind the face, down to the shoulders
    return background


def picture(kind, n):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES, kind, n)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            covered = acc[3] // 255
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // (SAMPLES * SAMPLES)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(b"".join(rows))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(raw):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1]
    for n in range(21):
        kind = "neutral" if n == 0 else ("second" if n <= 10 else "first")
        with open(f"{folder}/photo_{n}.png", "wb") as out:
            out.write(picture(kind, n))
    with open(f"{folder}/photo_0_SIM.png", "wb") as out:
        out.write(picture("sim", 0))


if __name__ == "__main__":
    main()
