#!/usr/bin/env python3
"""Writes the executable's icon: the product mark (a 4 x 4 pattern in #1A73E8 on white) as
256 x 256 at 32 bits per pixel (PNG) and 48, 32 and 16 pixels each at 4, 8 and 32 bits per
pixel. Run it after changing the mark; the output is committed.

    scripts/make-app-icon.py src/host/win32/app_icon.ico
"""
import struct
import sys
import zlib

MARK = ["X.X.", ".X..", "X..X", "..X."]
BLUE = (0x1A, 0x73, 0xE8)
WHITE = (0xFF, 0xFF, 0xFF)


def pixel(size, x, y):
    cell = size // 4
    return BLUE if MARK[y // cell][x // cell] == "X" else WHITE


def png(size):
    rows = b""
    for y in range(size):
        rows += b"\0" + b"".join(bytes(pixel(size, x, y)) + b"\xff" for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def dib(size, bits):
    """A BITMAPINFOHEADER, palette, bottom-up XOR bitmap and an all-opaque AND mask."""
    colours = {4: 16, 8: 256}.get(bits, 0)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)
    palette = b""
    if colours:
        entries = [WHITE, BLUE] + [(0, 0, 0)] * (colours - 2)
        palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in entries)
    stride = ((size * bits + 31) // 32) * 4
    xor = b""
    for y in reversed(range(size)):
        if bits == 32:
            row = b"".join(bytes((b, g, r, 0xFF)) for (r, g, b) in (pixel(size, x, y) for x in range(size)))
        else:
            indices = [1 if pixel(size, x, y) == BLUE else 0 for x in range(size)]
            if bits == 8:
                row = bytes(indices)
            else:
                row = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        xor += row.ljust(stride, b"\0")
    mask_stride = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_stride * size)
    return header + palette + xor + mask


def main(path):
    images = [(256, 32, png(256))]
    for size in (48, 32, 16):
        for bits in (4, 8, 32):
            images.append((size, bits, dib(size, bits)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        colours = {4: 16}.get(bits, 0)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, _, data in images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app_icon.ico")
