#!/usr/bin/env python3
"""Writes the UI's shape pictures (white, coverage in alpha; images tint them) into
assets/Prefabs/UI/Sprites, and the particles' soft round dot into assets/Materials/Effects.
Run it again after changing a shape: python3 tools/make_ui_sprites.py"""
import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Prefabs", "UI",
                    "Sprites")
SAMPLES = 4  # per axis, for the edge coverage


def write_png(path, width, height, alpha_at):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            a = alpha_at(x, y)
            rows += bytes((255, 255, 255, max(0, min(255, int(round(a * 255))))))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(inside):
    def alpha(x, y):
        hits = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                    hits += 1
        return hits / (SAMPLES * SAMPLES)
    return alpha


def rounded_rect(width, height, radius):
    def inside(px, py):
        cx = min(max(px, radius), width - radius)
        cy = min(max(py, radius), height - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius
    return inside


def ring(size, thickness, gap_degrees):
    r_out = size / 2.0
    r_in = r_out - thickness
    def inside(px, py):
        dx, dy = px - r_out, py - r_out
        d = math.hypot(dx, dy)
        if d > r_out or d < r_in:
            return False
        angle = math.degrees(math.atan2(-dy, dx)) % 360.0
        return angle >= gap_degrees
    return inside


def soft_dot(size):
    """Opaque at the centre, fading smoothly to nothing at the rim: a particle quad drawn
    with it reads as a soft round blob."""
    r = size / 2.0
    def alpha(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
        t = max(0.0, min(1.0, (1.0 - d) / 0.75))
        return t * t * (3.0 - 2.0 * t)
    return alpha


def shape(name, width, height, inside):
    write_png(os.path.join(HERE, name + ".png"), width, height, coverage(inside))


if __name__ == "__main__":
    write_png(os.path.join(HERE, "..", "..", "..", "Materials", "Effects", "SoftDot.png"), 64, 64,
              soft_dot(64))
    shape("Circle", 128, 128, rounded_rect(128, 128, 64))
    # Fixed shapes: each picture has the proportions of the rectangles that show it.
    shape("Pill", 420, 128, rounded_rect(420, 128, 64))        # buttons, 3.3 : 1
    shape("Track", 640, 48, rounded_rect(640, 48, 24))         # the level progress track
    shape("Card", 570, 128, rounded_rect(570, 128, 32))        # tutorial hint cards, 4.5 : 1
    shape("Spinner", 128, 128, ring(128, 18, 90))              # loading spinner, open quarter
    shape("Ring", 128, 128, ring(128, 10, 0))                  # the start hint's touch ring
    shape("Badge", 150, 100, rounded_rect(150, 100, 40))       # the snake's level plate
    shape("Panel", 430, 340, rounded_rect(430, 340, 36))       # result cards, 860 x 680
