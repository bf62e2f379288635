#!/usr/bin/env python3
"""Writes zevrindo.png, the program's 32x32 icon: a 3x3 grid of desks, the
top-left one highlighted, the way the pager shows its start desk."""
import struct
import sys
import zlib

SIZE = 32
FRAME = (0, 0, 0, 255)          # outline and dividers
DESK = (0, 0, 170, 255)         # an ordinary desk
CURRENT = (0, 170, 170, 255)    # the desk in view
WINDOW = (255, 255, 255, 255)   # a small window on the current desk
CLEAR = (0, 0, 0, 0)

# Cells of 9 pixels with one-pixel lines: 1 + 3 * (9 + 1) = 31, one clear
# column and row on the right and bottom.
CELL = 9


def pixel(x, y):
    if x >= 31 or y >= 31:
        return CLEAR
    if x % (CELL + 1) == 0 or y % (CELL + 1) == 0:
        return FRAME
    col, row = x // (CELL + 1), y // (CELL + 1)
    if (col, row) == (0, 0):
        inner_x, inner_y = x % (CELL + 1), y % (CELL + 1)
        if 2 <= inner_x <= 6 and 3 <= inner_y <= 6:
            return WINDOW
        return CURRENT
    return DESK


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png():
    raw = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "zevrindo.png", "wb") as f:
        f.write(png())
