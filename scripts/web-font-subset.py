#!/usr/bin/env python3
"""Cuts the CJK font down to the characters the game can show, for the browser build.

The characters are every printable ASCII one plus every other character written anywhere in
the given folders (the assets' texts and the code's format strings), so a text added to either
is in the font at the next build. The subset keeps only the glyph outlines and metrics the UI
needs (no hinting, no layout tables)."""
import argparse
import os
import sys

from fontTools import subset

TEXT_SUFFIXES = (".json", ".cpp", ".h")


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        text = f.read()
                except UnicodeDecodeError as e:
                    sys.exit(f"web-font-subset: {path}: not UTF-8 text ({e})")
                chars.update(c for c in text if ord(c) >= 0xA0)
    return "".join(sorted(chars))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True)
    parser.add_argument("--face", type=int, default=0)
    parser.add_argument("--out", required=True)
    parser.add_argument("--texts", nargs="+", required=True)
    args = parser.parse_args()

    text = characters(args.texts)
    options = subset.Options()
    options.font_number = args.face
    options.hinting = False
    options.layout_features = []
    options.name_IDs = []
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a font editor's time stamps, nothing a renderer reads
    font = subset.load_font(args.font, options)
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, args.out)
    print(f"web-font-subset: {len(text)} characters, {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
