#!/usr/bin/env python3
"""Draws every level's board as the game frames it, into levels_preview.png.

Items are placed by the game's rule: the picture's pivot is its bottom-left
corner, at (x, 1080 - height - y) from the board's bottom-left, scaled about
that pivot; larger z is drawn in front. Word objects show their solved
picture, objects that wait for others are marked with a dashed frame.
  python3 tools/levels/preview_levels.py [--level N] [--out FILE]
"""
import argparse
import os
import subprocess
import tempfile

from check_content import parse_csv

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SA = os.path.join(REPO, "assets", "StreamingAssets")
RES = os.path.join(REPO, "assets", "Resources")
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
MONTAGE = "/usr/bin/montage" if os.path.exists("/usr/bin/montage") else "montage"
FOLDER = {"background": "Backgrounds", "character": "Characters", "object": "Objects"}


def load(rel):
    with open(os.path.join(SA, rel), encoding="utf-8") as f:
        return parse_csv(f.read())


def draw_level(n, objects, out):
    rows = load(f"Vantor/Levels/level_{n}.csv")[1:]
    items = []
    for order, r in enumerate(rows):
        o = objects[r[0]]
        x, y, z, s = float(r[1]), float(r[2]), float(r[3]), float(r[4])
        w, h = float(o[3]), float(o[4])
        # Top-left of the drawn picture in image coordinates (y down).
        left, top = x, y + h - h * s
        items.append((z, order, r[0], FOLDER[o[1]], left, top, w * s, h * s, bool(r[5])))
    cmd = [CONVERT, "-size", "1080x1080", "xc:#222"]
    for z, _, oid, folder, left, top, w, h, waits in sorted(items):
        cmd += ["(", os.path.join(RES, folder, oid + ".png"), "-resize", f"{w:.0f}x{h:.0f}!", ")",
                "-geometry", f"+{left:.0f}+{top:.0f}", "-composite"]
        if waits:
            cmd += ["-fill", "none", "-stroke", "#ffffffaa", "-strokewidth", "4",
                    "-draw", f"stroke-dasharray 14 10 rectangle {left:.0f},{top:.0f} "
                             f"{left + w:.0f},{top + h:.0f}"]
    subprocess.run(cmd + [out], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--level", type=int)
    ap.add_argument("--out", default=os.path.join(HERE, "levels_preview.png"))
    args = ap.parse_args()
    objects = {r[0]: r for r in load("Data/object.csv")}
    levels = [args.level] if args.level else range(1, 41)
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for n in levels:
            f = os.path.join(tmp, f"{n:02d}.png")
            draw_level(n, objects, f)
            files.append(f)
        if len(files) == 1:
            subprocess.run([CONVERT, files[0], args.out], check=True)
        else:
            subprocess.run([MONTAGE, "-background", "#4a5568", "-geometry", "300x300+4+4", "-tile", "8x",
                            *files, "-depth", "8", args.out], check=True)
    print(args.out)


if __name__ == "__main__":
    main()
