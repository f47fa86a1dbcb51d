#!/usr/bin/env python3
"""Writes Develop/Resources/Skin/IPV46_Connecting.gif: the dual-stack dialog's progress
animation, eight dots on a ring with one in the accent colour going round (32 x 32,
transparent background, looping). Our own drawing; run again after changing it.

    tools/make-spinner-gif.py
"""
import math
import os
import struct

SIZE = 32
FRAMES = 8
PALETTE = [(255, 255, 255), (0x0b, 0x6b, 0xcb), (0xc9, 0xd1, 0xda), (0x8a, 0x94, 0xa3)]
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Develop", "Resources", "Skin",
                   "IPV46_Connecting.gif")


def frame_pixels(step):
    pixels = [0] * (SIZE * SIZE)
    for dot in range(FRAMES):
        angle = 2 * math.pi * dot / FRAMES - math.pi / 2
        cx = SIZE / 2 + 11 * math.cos(angle)
        cy = SIZE / 2 + 11 * math.sin(angle)
        age = (step - dot) % FRAMES
        colour = 1 if age == 0 else (3 if age == 1 else 2)
        radius = 3.6 if age == 0 else 3.0
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    pixels[y * SIZE + x] = colour
    return pixels


def lzw(pixels):
    # Minimum code size 2: clear 4, end 5. A clear code after every two pixels keeps
    # every code 3 bits wide, which any decoder reads.
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(4)
        codes.append(p)
    codes.append(5)
    out, bits, nbits = bytearray(), 0, 0
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([2])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return blocks + b"\x00"


def main():
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF1, 0, 0)  # global table of 4 colours
    for colour in PALETTE:
        data += bytes(colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for step in range(FRAMES):
        data += b"\x21\xF9\x04\x09" + struct.pack("<H", 10) + b"\x00\x00"  # 100 ms, transparent 0
        data += b"\x2C" + struct.pack("<HHHH", 0, 0, SIZE, SIZE) + b"\x00"
        data += lzw(frame_pixels(step))
    data += b"\x3B"
    with open(OUT, "wb") as f:
        f.write(data)
    print(OUT)


if __name__ == "__main__":
    main()
