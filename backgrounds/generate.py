#!/usr/bin/env python3
"""Makes the paper textures of the built-in themes.

Each texture is a base colour with low-frequency mottling (periodic value noise, so tiles join without a seam)
and a few faint fibres. Variation stays within a few levels and is quantised, which keeps the text readable and
lets pages rendered on top of it compress well as PNG. Deterministic: the same files every run.

Usage: generate.py [output folder]   (default: the folder of this script)
"""
import math
import os
import random
import struct
import sys
import zlib


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def periodic_noise(width, height, cell_x, cell_y, rng):
    """Value noise in [-1, 1] that wraps around at the image edges (width % cell_x == 0 when tiling)."""
    gx, gy = max(1, round(width / cell_x)), max(1, round(height / cell_y))
    grid = [[rng.uniform(-1.0, 1.0) for _ in range(gx)] for _ in range(gy)]
    out = []
    for y in range(height):
        fy = y * gy / height
        y0 = int(fy)
        ty = smooth(fy - y0)
        r0, r1 = grid[y0 % gy], grid[(y0 + 1) % gy]
        row = []
        for x in range(width):
            fx = x * gx / width
            x0 = int(fx)
            tx = smooth(fx - x0)
            a = r0[x0 % gx] + (r0[(x0 + 1) % gx] - r0[x0 % gx]) * tx
            b = r1[x0 % gx] + (r1[(x0 + 1) % gx] - r1[x0 % gx]) * tx
            row.append(a + (b - a) * ty)
        out.append(row)
    return out


def paper(width, height, base, amplitude, octaves, seed, fibres=0, fibre_depth=0.0, tint=(1.0, 1.0, 1.0),
          vignette=0.0):
    """Returns rows (top first) of (r, g, b) tuples."""
    rng = random.Random(seed)
    field = [[0.0] * width for _ in range(height)]
    for cells, weight in octaves:
        n = periodic_noise(width, height, width / cells, height / cells, rng)
        for y in range(height):
            fr, nr = field[y], n[y]
            for x in range(width):
                fr[x] += nr[x] * weight
    # Fibres: short faint strokes, wrapped so that tiles stay seamless.
    for _ in range(fibres):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        angle = rng.uniform(0, math.pi)
        length = rng.uniform(6, 22)
        curve = rng.uniform(-0.08, 0.08)
        depth = fibre_depth * rng.uniform(0.5, 1.0)
        for step in range(int(length)):
            angle += curve
            x += math.cos(angle)
            y += math.sin(angle)
            field[int(y) % height][int(x) % width] -= depth
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            v = field[y][x] * amplitude
            if vignette:
                dx = (x + 0.5) / width * 2 - 1
                dy = (y + 0.5) / height * 2 - 1
                v -= vignette * max(0.0, max(abs(dx), abs(dy)) - 0.82) / 0.18
            row.append(tuple(max(0, min(255, int(round(c + v * t)))) for c, t in zip(base, tint)))
        rows.append(row)
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(1)  # Sub filter: smooth paper gives long runs of small differences
        prev = (0, 0, 0)
        for px in row:
            raw.extend(((px[0] - prev[0]) & 255, (px[1] - prev[1]) & 255, (px[2] - prev[2]) & 255))
            prev = px

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line.extend((b, g, r))
        line.extend(b"\0" * (stride - len(line)))
        pixels.extend(line)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    mottle = [(4, 0.55), (8, 0.3), (16, 0.15)]
    textures = {
        # Warm cream, for dark blue text.
        "001.png": paper(256, 256, (250, 244, 229), 4.0, mottle, 1, fibres=40, fibre_depth=0.9),
        # Cool, slightly blue-grey writing paper, for dark blue text and ruled lines.
        "002.png": paper(256, 256, (241, 244, 247), 3.5, mottle, 2, fibres=30, fibre_depth=0.8),
        # Parchment, for dark red text.
        "003.png": paper(256, 256, (243, 232, 208), 5.0, mottle, 3, fibres=60, fibre_depth=1.0,
                         tint=(1.0, 1.0, 1.3)),
        # Soft sage, for dark red text.
        "004.png": paper(256, 256, (236, 241, 228), 4.0, mottle, 4, fibres=40, fibre_depth=0.9),
    }
    for name, rows in textures.items():
        write_png(os.path.join(out, name), rows)
    write_bmp(os.path.join(out, "004.bmp"), textures["004.png"])
    # A whole sheet of A4 at 96 dpi with a faint shade toward its edges.
    a4 = paper(793, 1123, (251, 248, 240), 3.0, [(3, 0.6), (6, 0.25), (12, 0.15)], 5, fibres=260,
               fibre_depth=0.8, vignette=5.0)
    write_png(os.path.join(out, "A4.png"), a4)


if __name__ == "__main__":
    main()
