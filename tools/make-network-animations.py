#!/usr/bin/env python3
"""Writes the two animations of the network search pop-up into Develop/Resources/Skin:
ManualSearchNet.gif (a ring of dots turning) and ManualRegisterNet.gif (signal bars
filling up). 48 x 48 pixels, the palette of the program's look, on white. Our own
drawing: run it again after changing it; the GIFs are kept in the repository."""
import math
import os
import struct

SIZE = 48
WHITE = (255, 255, 255)
ACCENT = (0x0B, 0x6B, 0xCB)
HAIRLINE = (0xDD, 0xE2, 0xE8)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Palette: white, 14 shades from hairline to accent, padding to 16 entries.
PALETTE = [WHITE] + [mix(HAIRLINE, ACCENT, i / 13) for i in range(14)] + [WHITE]


def lzw(indices, min_code=4):
    """GIF LZW: the code stream packed into bytes."""
    clear, end = 1 << min_code, (1 << min_code) + 1
    table = {(i,): i for i in range(clear)}
    next_code, width = end + 1, min_code + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    prefix = ()
    for index in indices:
        candidate = prefix + (index,)
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code, width = end + 1, min_code + 1
        prefix = (index,)
    if prefix:
        emit(table[prefix])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(frames, delay_cs):
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0))
    for colour in PALETTE:
        data += bytes(colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        stream = lzw(pixels)
        data.append(4)
        for i in range(0, len(stream), 255):
            chunk = stream[i:i + 255]
            data += bytes([len(chunk)]) + chunk
        data.append(0)
    data.append(0x3B)
    return bytes(data)


def disc(pixels, cx, cy, r, shade):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                pixels[y * SIZE + x] = shade


def rect(pixels, x0, y0, x1, y1, shade):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y * SIZE + x] = shade


def search_frames():
    dots, frames = 8, []
    for step in range(dots):
        pixels = [0] * (SIZE * SIZE)
        for i in range(dots):
            angle = 2 * math.pi * i / dots - math.pi / 2
            age = (step - i) % dots  # 0: the leading dot
            shade = max(1, 14 - age * 2)
            disc(pixels, 24 + 16 * math.cos(angle), 24 + 16 * math.sin(angle), 4 - age * 0.25, shade)
        frames.append(pixels)
    return frames


def register_frames():
    frames = []
    for lit in range(6):
        pixels = [0] * (SIZE * SIZE)
        for bar in range(5):
            x0 = 6 + bar * 8
            top = 38 - (bar + 1) * 6
            rect(pixels, x0, top, x0 + 5, 40, 14 if bar < lit else 1)
        frames.append(pixels)
    return frames


def main():
    skin = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Develop", "Resources", "Skin")
    with open(os.path.join(skin, "ManualSearchNet.gif"), "wb") as f:
        f.write(gif(search_frames(), 10))
    with open(os.path.join(skin, "ManualRegisterNet.gif"), "wb") as f:
        f.write(gif(register_frames(), 25))


if __name__ == "__main__":
    main()
