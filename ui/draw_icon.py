#!/usr/bin/env python3
"""Draws dimline.ico: two extension lines and a dimension line with an arrow at each end.

Run from anywhere: python3 ui/draw_icon.py ui/dimline.ico
"""
import struct
import sys
import zlib

# The title bar's icon at 100, 125, 150 and 200 % (16, 20, 24, 32), the task bar's and the window
# switcher's (32, 40, 48, 64), and the one Explorer shows for large icons (256, stored as PNG as
# Windows expects for that size).
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM = 256
SAMPLES = 4  # supersampling per axis


def shapes():
    """Shapes in a 1x1 square, y down: (kind, colour, geometry)."""
    ink = (40, 60, 40)
    dim = (20, 90, 200)
    return [
        # Paper: a light green rounded plate.
        ("rect", (222, 238, 222), (0.03, 0.03, 0.97, 0.97)),
        # Extension lines.
        ("seg", ink, (0.16, 0.12, 0.16, 0.88, 0.045)),
        ("seg", ink, (0.84, 0.12, 0.84, 0.88, 0.045)),
        # Dimension line.
        ("seg", dim, (0.18, 0.62, 0.82, 0.62, 0.05)),
        # Arrow heads pointing at the extension lines.
        ("tri", dim, ((0.18, 0.62), (0.38, 0.50), (0.38, 0.74))),
        ("tri", dim, ((0.82, 0.62), (0.62, 0.50), (0.62, 0.74))),
        # The value above the line, as three short strokes.
        ("seg", ink, (0.36, 0.38, 0.64, 0.38, 0.05)),
        ("seg", ink, (0.40, 0.26, 0.60, 0.26, 0.05)),
    ]


def inside(kind, geom, x, y):
    if kind == "rect":
        x0, y0, x1, y1 = geom
        return x0 <= x <= x1 and y0 <= y <= y1
    if kind == "seg":
        x0, y0, x1, y1, w = geom
        dx, dy = x1 - x0, y1 - y0
        t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)
        t = max(0.0, min(1.0, t))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    if kind == "tri":
        (ax, ay), (bx, by), (cx, cy) = geom

        def side(px, py, qx, qy):
            return (qx - px) * (y - py) - (qy - py) * (x - px)

        s1, s2, s3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return False


def render(size):
    """Rows of (b, g, r, a), bottom row first as a DIB stores them."""
    rows = []
    for row in range(size - 1, -1, -1):
        pixels = []
        for col in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (col + (sx + 0.5) / SAMPLES) / size
                    y = (row + (sy + 0.5) / SAMPLES) / size
                    colour = None
                    for kind, c, geom in shapes():
                        if inside(kind, geom, x, y):
                            colour = c
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 255
            n = SAMPLES * SAMPLES
            cover = a / 255
            if cover:
                r, g, b = r / cover, g / cover, b / cover
            pixels.append((round(b), round(g), round(r), round(a / n)))
        rows.append(pixels)
    return rows


def dib(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = b"".join(bytes(p) for row in render(size) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + body + b"\0" * (mask_row * size)


def png(size):
    """The image as PNG: 8-bit RGBA rows, top row first."""
    raw = b"".join(
        b"\0" + bytes(c for (b, g, r, a) in row for c in (r, g, b, a))
        for row in reversed(render(size))
    )

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def main(out):
    images = [png(s) if s >= PNG_FROM else dib(s) for s in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b"".join(images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
