#!/usr/bin/env python3
"""Builds every picture of the game from the SVG sources.

Sources: emoji SVGs in source/twemoji (copied there from an installed
@twemoji/svg package, see README.md) and our own scenes in source/backgrounds.
Outputs go to assets/Resources, one folder per picture state, and a contact
sheet of everything to tools/pictures/contact_sheet.png.

Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (convert, montage).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
PLAN = os.path.join(REPO, "tools", "levels", "plan")
SRC_EMOJI = os.path.join(HERE, "source", "twemoji")
SRC_BG = os.path.join(HERE, "source", "backgrounds")
RES = os.path.join(REPO, "assets", "Resources")
# The real ImageMagick binaries; a wrapper earlier on PATH must not change the output.
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
MONTAGE = "/usr/bin/montage" if os.path.exists("/usr/bin/montage") else "montage"

# Picture sizes. Objects are 256 px squares with the emoji drawn at 200 px, so
# the outline, the selection ring and the glow fit inside the same canvas and
# all states line up at the shared bottom-left pivot.
OBJ = 256
OBJ_ART = 200
# Champions pictures nearly fill the 1080 board: placed at 30 px from the
# bottom-left corner, 1020 px leaves the same 30 px margin on the other sides.
CHAMP = 1020
CHAMP_ART = 800
CHAR = 360
CHAR_ART = 320
ICON = 128
ICON_ART = 108
LOCK_EMOJI = "1f512"

# Icons used by the economy parameter files (currencies, items, shop, stars).
ICONS = {
    "coin": "1fa99",
    "coin_shop": "1fa99",
    "heart": "2764",
    "item_hint": "1f4a1",
    "item_hint_shop": "1f4a1",
    "item_hint_popup": "1f4a1",
    "iap_coins_1": "1fa99",
    "iap_coins_2": "1f4b0",
    "iap_coins_3": "1f48e",
    "iap_coins_4": "1f451",
    "iap_no_ads": "1f6ab",
    "star_unlocked": "2b50",
    "star_locked": "2b50",
    "gift": "1f381",
    "video": "1f3ac",
}


def read_tsv(name):
    rows = []
    with open(os.path.join(PLAN, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append(line.split("\t"))
    return rows


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


class Painter:
    """Makes the state pictures of one emoji at one canvas size."""

    def __init__(self, tmp, canvas, art):
        self.tmp, self.c, self.art = tmp, canvas, art
        self.k = canvas / OBJ  # effect sizes scale with the canvas

    def r(self, v):
        return max(1, int(round(v * self.k)))

    def t(self, name):
        return os.path.join(self.tmp, name)

    def base(self, svg):
        raw = self.t("raw.png")
        run("rsvg-convert", "-w", str(self.art), "-h", str(self.art), svg, "-o", raw)
        out = self.t("base.png")
        run(CONVERT, raw, "-background", "none", "-gravity", "center",
            "-extent", f"{self.c}x{self.c}", out)
        return out

    def mask(self, src, dilate, name, blur=0):
        out = self.t(name)
        cmd = [CONVERT, src, "-alpha", "extract"]
        if dilate:
            cmd += ["-morphology", "Dilate", f"Disk:{dilate}"]
        if blur:
            cmd += ["-blur", f"0x{blur}"]
        run(*cmd, out)
        return out

    def fill(self, colour, mask, name):
        out = self.t(name)
        run(CONVERT, "-size", f"{self.c}x{self.c}", f"xc:{colour}", mask,
            "-alpha", "off", "-compose", "CopyOpacity", "-composite", out)
        return out

    def shadow(self, mask):
        soft = self.t("shadow_a.png")
        run(CONVERT, mask, "-blur", f"0x{self.r(5)}", "-evaluate", "multiply", "0.35", soft)
        layer = self.fill("#1d2b44", soft, "shadow_c.png")
        out = self.t("shadow.png")
        run(CONVERT, "-size", f"{self.c}x{self.c}", "xc:none", layer,
            "-geometry", f"+0+{self.r(5)}", "-compose", "over", "-composite", out)
        return out

    def stack(self, out, *layers):
        # 8-bit RGBA whatever the intermediate depth, so every PNG loader reads it.
        run(CONVERT, "-size", f"{self.c}x{self.c}", "xc:none",
            *sum(([l, "-compose", "over", "-composite"] for l in layers), []),
            "-depth", "8", "PNG32:" + out)

    def paint(self, svg, outputs, lock_svg=None):
        """outputs: state name -> output path; states: full, locked, selected, glow."""
        base = self.base(svg)
        edge = self.mask(base, self.r(7), "edge.png")
        shadow = self.shadow(edge)
        border = self.fill("white", edge, "border.png")
        if "full" in outputs:
            self.stack(outputs["full"], shadow, border, base)
        if "selected" in outputs:
            ring = self.fill("#ffb400", self.mask(base, self.r(13), "ring_m.png"), "ring.png")
            self.stack(outputs["selected"], shadow, ring, border, base)
        if "glow" in outputs:
            glow_m = self.t("glow_m.png")
            run(CONVERT, base, "-alpha", "extract", "-morphology", "Dilate", f"Disk:{self.r(14)}",
                "-blur", f"0x{self.r(12)}", "-level", "0,70%", glow_m)
            glow = self.fill("#fff3a0", glow_m, "glow.png")
            self.stack(outputs["glow"], glow)
        if "locked" in outputs:
            # A dark navy cut-out keeps the outline and a faint trace of the
            # inner shapes, so the object can be guessed but not seen.
            grey = self.t("grey.png")
            run(CONVERT, base, "-alpha", "off", "-colorspace", "gray", "+level", "45%,80%", grey)
            navy = self.t("navy.png")
            run(CONVERT, "-size", f"{self.c}x{self.c}", "xc:#3a4872", grey,
                "-compose", "multiply", "-composite", navy)
            dark = self.fill_from(navy, self.mask(base, 0, "a.png"), "dark.png")
            pale = self.fill("#c9d4ea", edge, "pale.png")
            layers = [shadow, pale, dark]
            if lock_svg:
                layers.append(self.lock_badge(lock_svg))
            self.stack(outputs["locked"], *layers)

    def fill_from(self, image, mask, name):
        out = self.t(name)
        run(CONVERT, image, mask, "-alpha", "off", "-compose", "CopyOpacity", "-composite", out)
        return out

    def lock_badge(self, lock_svg):
        size = self.r(64)
        raw = self.t("lock_raw.png")
        run("rsvg-convert", "-w", str(size), "-h", str(size), lock_svg, "-o", raw)
        m = self.t("lock_m.png")
        pad = self.r(5)
        big = size + 2 * pad
        run(CONVERT, raw, "-background", "none", "-gravity", "center", "-extent",
            f"{big}x{big}", "-alpha", "extract", "-morphology", "Dilate", f"Disk:{pad}", m)
        padded = self.t("lock_pad.png")
        run(CONVERT, raw, "-background", "none", "-gravity", "center", "-extent",
            f"{big}x{big}", padded)
        white = self.t("lock_white.png")
        run(CONVERT, "-size", f"{big}x{big}", "xc:white", m, "-alpha", "off", "-compose",
            "CopyOpacity", "-composite", white)
        badge = self.t("lock_badge.png")
        run(CONVERT, white, padded, "-compose", "over", "-composite", badge)
        out = self.t("lock.png")
        x = self.c - big - self.r(4)
        run(CONVERT, "-size", f"{self.c}x{self.c}", "xc:none", badge, "-geometry",
            f"+{x}+{x}", "-compose", "over", "-composite", out)
        return out


def emoji_svg(code):
    return os.path.join(SRC_EMOJI, code + ".svg")


def collect(args):
    """Every picture job: (painter size, svg, {state: output path})."""
    words = read_tsv("words.tsv")
    champs = read_tsv("champions.tsv")
    chars = {r[0]: r[1] for r in read_tsv("characters.tsv")}
    used_bg, used_chars = set(), set()
    for r in read_tsv_levels():
        used_bg.add(r[1])
        if r[2] != "-":
            used_chars.add(r[2])
    jobs = []
    for r in words:
        wid, code = r[0], r[1]
        jobs.append(("obj", code, {
            "full": f"Objects/{wid}.png",
            "locked": f"Locked Objects/{wid}.png",
            "selected": f"Selected Objects/{wid}.png",
            "glow": f"Backlight Objects/{wid}.png"}))
    for r in champs:
        wid, code = r[0], r[1]
        jobs.append(("champ", code, {
            "full": f"Champions Object/{wid}.png",
            "selected": f"Champions Selected Objects/{wid}.png",
            "glow": f"Champions Backlight Objects/{wid}.png"}))
    for cid in sorted(used_chars):
        jobs.append(("char", chars[cid], {"full": f"Characters/char_{cid}.png"}))
    for name, code in ICONS.items():
        states = {"full": f"Icons/{name}.png"}
        if name == "star_locked":
            states = {"locked": f"Icons/{name}.png"}
        jobs.append(("icon", code, states))
    if args.only:
        jobs = [j for j in jobs if any(args.only in p for p in j[2].values())]
    return jobs, sorted(used_bg)


def read_tsv_levels():
    rows = []
    with open(os.path.join(PLAN, "levels.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                rows.append([c.strip() for c in line.split("|")])
    return rows


def fetch_sources(codes, twemoji_dir):
    os.makedirs(SRC_EMOJI, exist_ok=True)
    missing = []
    for code in sorted(codes):
        dst = emoji_svg(code)
        if os.path.exists(dst):
            continue
        src = os.path.join(twemoji_dir, code + ".svg") if twemoji_dir else None
        if src and os.path.exists(src):
            shutil.copyfile(src, dst)
        else:
            missing.append(code)
    if missing:
        sys.exit("missing emoji sources (set --twemoji to an installed @twemoji/svg): "
                 + " ".join(missing))


SIZES = {"obj": (OBJ, OBJ_ART), "champ": (CHAMP, CHAMP_ART),
         "char": (CHAR, CHAR_ART), "icon": (ICON, ICON_ART)}


def render(job):
    kind, code, states = job
    with tempfile.TemporaryDirectory() as tmp:
        canvas, art = SIZES[kind]
        outputs = {}
        for state, rel in states.items():
            path = os.path.join(RES, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            outputs[state] = path
        lock = emoji_svg(LOCK_EMOJI) if kind == "obj" else None
        Painter(tmp, canvas, art).paint(emoji_svg(code), outputs, lock)
    return kind


def render_background(name):
    out = os.path.join(RES, "Backgrounds", f"bg_{name}.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    run("rsvg-convert", "-w", "1080", "-h", "1080", os.path.join(SRC_BG, name + ".svg"), "-o", out)


def contact_sheet(jobs, backgrounds, threads):
    """One sheet with every picture in every state, on a mid-grey so glows show."""
    with tempfile.TemporaryDirectory() as tmp:
        def thumbs(files, size):
            # Shrink first: montage keeps every full-size tile in memory otherwise.
            outs = [os.path.join(tmp, f"t{size}_{i}.png") for i in range(len(files))]
            with ThreadPoolExecutor(threads) as pool:
                list(pool.map(lambda a: run(CONVERT, a[0], "-resize", f"{size}x{size}", a[1]),
                              zip(files, outs)))
            return outs

        parts = []

        def sheet(files, size, cols, name):
            out = os.path.join(tmp, name)
            run(MONTAGE, "-background", "#7a8fa8", "-geometry", f"{size}x{size}+3+3",
                "-tile", f"{cols}x", *thumbs(files, size), out)
            parts.append(out)

        def states(kind, names):
            return [os.path.join(RES, st[s]) for k, _, st in jobs if k == kind for s in names]

        sheet(states("obj", ("locked", "selected", "full", "glow")), 72, 32, "objects.png")
        sheet(states("champ", ("selected", "full", "glow")), 84, 27, "champions.png")
        sheet([os.path.join(RES, "Backgrounds", f"bg_{b}.png") for b in backgrounds], 190, 12,
              "backgrounds.png")
        sheet([os.path.join(RES, p) for k, _, st in jobs if k in ("char", "icon") for p in st.values()],
              96, 24, "characters.png")
        run(CONVERT, "-background", "#4a5568", *parts, "-gravity", "north", "-splice", "0x12",
            "-append", "+repage", "-depth", "8", os.path.join(HERE, "contact_sheet.png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--twemoji", default=os.environ.get("TWEMOJI_DIR"),
                    help="folder of an installed @twemoji/svg package, to copy missing sources from")
    ap.add_argument("--only", help="render only pictures whose path contains this text")
    ap.add_argument("--no-sheet", action="store_true")
    ap.add_argument("--sheet-only", action="store_true", help="only redraw the contact sheet")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    jobs, backgrounds = collect(args)
    fetch_sources({j[1] for j in jobs} | {LOCK_EMOJI}, args.twemoji)
    if not args.sheet_only:
        with ThreadPoolExecutor(args.j) as pool:
            list(pool.map(render, jobs))
            list(pool.map(render_background, backgrounds))
    if not args.no_sheet and not args.only:
        contact_sheet(jobs, backgrounds, args.j)
    print(f"{len(jobs)} pictures, {len(backgrounds)} backgrounds")


if __name__ == "__main__":
    main()
