#!/usr/bin/env python3
"""Draws each level style's menu icon from the style's own sky, water and road colours into
assets/Styles/Icons/<Style>.png: a round picture, sky above the horizon, water below it and the
road running to the horizon. Run it again after changing a style's colours:
python3 tools/make_style_icons.py"""
import glob
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SIZE = 128
SAMPLES = 4


def rgb(value):
    if isinstance(value, str):
        v = value.lstrip("#")
        return tuple(int(v[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return tuple(value[:3])


def material(path):
    with open(os.path.join(ROOT, path + ".json")) as f:
        return json.load(f)["properties"]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def icon_colour(style, x, y):
    sky = material(style["SkyBox"]) if "SkyBox" in style else None
    top = rgb(sky["_TopColor"]) if sky else (0.5, 0.7, 1.0)
    horizon = rgb(sky["_HorizonColor"]) if sky else (0.9, 0.95, 1.0)
    water = rgb(material(style["WaterMaterial"])["_Color"]) if "WaterMaterial" in style else (0.2, 0.6, 0.9)
    road = (1.0, 1.0, 1.0)
    if style.get("RoadBlockMaterial"):
        tex = material(style["RoadBlockMaterial"][0]).get("_MainTex", {})
        road = rgb(tex.get("colorA", "#FFFFFF"))
    u, v = x / SIZE, y / SIZE
    horizon_v = 0.52
    if v < horizon_v:
        return mix(top, horizon, (v / horizon_v) ** 1.5)
    # The road narrows towards the horizon: half width 0.06 there, 0.3 at the bottom edge.
    depth = (v - horizon_v) / (1.0 - horizon_v)
    half = 0.06 + 0.24 * depth
    if abs(u - 0.5) < half:
        return mix(road, (0.85, 0.85, 0.85), 0.15 * (1.0 - depth))
    return mix(water, (1.0, 1.0, 1.0), 0.15 * (1.0 - depth))


def write_icon(path, style):
    rows = bytearray()
    r = SIZE / 2.0
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px, py = x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES
                    if (px - r) ** 2 + (py - r) ** 2 <= (r - 1) ** 2:
                        hits += 1
            colour = icon_colour(style, x + 0.5, y + 0.5)
            # A white rim keeps the icon readable over any menu background.
            d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
            if d > r - 7:
                colour = (1.0, 1.0, 1.0)
            alpha = hits / (SAMPLES * SAMPLES)
            rows += bytes(int(round(max(0, min(1, c)) * 255)) for c in colour)
            rows.append(int(round(alpha * 255)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    out = os.path.join(ROOT, "Styles", "Icons")
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(ROOT, "Styles", "*.json"))):
        with open(path) as f:
            style = json.load(f)
        name = os.path.splitext(os.path.basename(path))[0]
        write_icon(os.path.join(out, name + ".png"), style)
        print("wrote", name)
