#!/usr/bin/env python3
"""Builds the game screen's interface pictures from the SVG sources in ui/.

Outputs go to assets/Resources/UI/Game, and a contact sheet (every picture on
mid-grey, the nine-slice pictures stretched, and a mock game screen that puts
the pieces together with text) to tools/pictures/ui_contact_sheet.png.

Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (convert, montage).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(HERE, "ui")
SRC_EMOJI = os.path.join(HERE, "source", "twemoji")
RES = os.path.join(REPO, "assets", "Resources")
OUT = os.path.join(RES, "UI", "Game")
SHEET = os.path.join(HERE, "ui_contact_sheet.png")
# The real ImageMagick binaries; a wrapper earlier on PATH must not change the output.
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
MONTAGE = "/usr/bin/montage" if os.path.exists("/usr/bin/montage") else "montage"
FONT = "DejaVu-Sans-Bold"
NO_DATES = ("-define", "png:exclude-chunks=date,time")

# Colours of the slot source (slot.svg): face, light top rim, dark bottom lip.
SLOT_OK = ("#4B3C78", "#6A5A9E", "#33285A")
# The green is a shade deeper than the palette's so white letters stay readable.
SLOT_STATES = {
    "slot_ok": SLOT_OK,
    "slot_error": ("#E8674A", "#F4947B", "#B4462F"),
    "slot_predefined": ("#2F8F83", "#5DB5A9", "#1D645B"),
    "slot_clue": ("#5E9A40", "#8CC06C", "#3F7128"),
}
BUTTON_MUSTARD = ("#F2B33D", "#FFD98A", "#C4861C")
BUTTON_TEAL = ("#2F8F83", "#6CC2B6", "#1D645B")


def recolour(old, new):
    return dict(zip(old, new))


# name -> (source, width, height, colour swaps, nine-slice border or None)
PICTURES = {
    **{name: ("slot.svg", 120, 140, recolour(SLOT_OK, c), None) for name, c in SLOT_STATES.items()},
    "slot_cursor": ("slot_cursor.svg", 120, 140, {}, None),
    "slot_completed": ("slot_completed.svg", 120, 140, {}, None),
    "key": ("key.svg", 128, 128, {}, None),
    "topbar": ("topbar.svg", 256, 160, {}, 48),
    "keyboard_panel": ("keyboard_panel.svg", 256, 256, {}, 64),
    "button_round": ("button_round.svg", 160, 160, {}, None),
    "button_round_teal": ("button_round.svg", 160, 160, recolour(BUTTON_MUSTARD, BUTTON_TEAL), None),
    "icon_pause": ("icon_pause.svg", 96, 96, {}, None),
    "icon_hint_bulb": ("icon_hint_bulb.svg", 96, 96, {}, None),
    "icon_video": ("icon_video.svg", 96, 96, {}, None),
    "arrow_down": ("arrow_down.svg", 120, 150, {}, None),
    "hand": ("hand.svg", 160, 180, {}, None),
    "shine": ("shine.svg", 256, 256, {}, None),
    "win_line": ("win_line.svg", 600, 40, {}, None),
    "confetti": ("confetti.svg", 32, 32, {}, None),
    "sparkle": ("sparkle.svg", 64, 64, {}, None),
    "popup_star_holder": ("popup_star_holder.svg", 200, 200, {}, None),
}

TWEMOJI_MARK = re.compile(r"<!--twemoji:([0-9a-f-]+)-->")


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def out_path(name):
    return os.path.join(OUT, name + ".png")


def emoji_body(code):
    """The drawing inside an emoji SVG, to be placed in one of ours (rsvg will
    not load files from outside the source's own folder)."""
    with open(os.path.join(SRC_EMOJI, code + ".svg"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S)
    if not m:
        sys.exit(f"unreadable emoji source {code}.svg")
    return m.group(1)


def source_text(src, swaps):
    with open(os.path.join(SRC, src), encoding="utf-8") as f:
        text = f.read()
    for old, new in swaps.items():
        if old not in text:
            sys.exit(f"{src}: colour {old} to swap is not in the source")
        text = text.replace(old, new)
    return TWEMOJI_MARK.sub(lambda m: emoji_body(m.group(1)), text)


def edge_alpha(png):
    """Highest alpha on the outermost pixel ring: anything but 0 means the
    shape or its shadow runs into the canvas edge and gets cut."""
    w, h = (int(v) for v in subprocess.check_output(
        [CONVERT, png, "-format", "%w %h", "info:"]).split())
    inner = subprocess.check_output(
        [CONVERT, png, "-alpha", "extract", "-fill", "black", "-draw",
         f"rectangle 1,1 {w - 2},{h - 2}", "-format", "%[fx:maxima]", "info:"])
    return float(inner)


def render(name):
    src, w, h, swaps, _ = PICTURES[name]
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(source_text(src, swaps))
        raw = os.path.join(tmp, "raw.png")
        run("rsvg-convert", "-w", str(w), "-h", str(h), svg, "-o", raw)
        # 8-bit RGBA whatever rsvg chose, so every PNG loader reads it; no time
        # stamps, so a rebuild of unchanged sources leaves the files unchanged.
        run(CONVERT, raw, "-depth", "8", *NO_DATES, "PNG32:" + out_path(name))
    problems = []
    size = subprocess.check_output([CONVERT, out_path(name), "-format", "%wx%h", "info:"]).decode()
    if size != f"{w}x{h}":
        problems.append(f"{name}: {size}, expected {w}x{h}")
    if edge_alpha(out_path(name)) > 0:
        problems.append(f"{name}: touches the canvas edge")
    return problems


# ---- contact sheet -------------------------------------------------------

def nine_slice(tmp, name, border, w, h):
    """Stretches a nine-slice picture the way the game draws it."""
    src = out_path(name)
    sw, sh = PICTURES[name][1], PICTURES[name][2]
    b = border
    cols = [(0, b, b), (b, sw - 2 * b, w - 2 * b), (sw - b, b, b)]
    rows = [(0, b, b), (b, sh - 2 * b, h - 2 * b), (sh - b, b, b)]
    out = os.path.join(tmp, f"nine_{name}_{w}x{h}.png")
    cmd = [CONVERT, "-size", f"{w}x{h}", "xc:none"]
    y = 0
    for sy, shh, dh in rows:
        x = 0
        for sx, sww, dw in cols:
            cmd += ["(", src, "-crop", f"{sww}x{shh}+{sx}+{sy}", "+repage",
                    "-resize", f"{dw}x{dh}!", ")", "-geometry", f"+{x}+{y}",
                    "-compose", "over", "-composite"]
            x += dw
        y += dh
    run(*cmd, out)
    return out


class Mock:
    """A flat picture built up with placed images and text, for the sheet."""

    def __init__(self, w, h, background):
        self.cmd = [CONVERT, "-size", f"{w}x{h}", background]

    def image(self, path, x, y, w=None, h=None):
        self.cmd += ["("]
        self.cmd += [path]
        if w:
            self.cmd += ["-resize", f"{w}x{h}!"]
        self.cmd += [")", "-geometry", f"+{x}+{y}", "-compose", "over", "-composite"]

    def text(self, s, x, y, w, h, colour, size, outline=None):
        """Text centred in the box (x, y, w, h)."""
        box = ["-size", f"{w}x{h}", "xc:none", "-font", FONT, "-pointsize", str(size),
               "-gravity", "center"]
        if outline:
            box += ["-stroke", outline, "-strokewidth", str(max(2, size // 10)),
                    "-fill", outline, "-annotate", "+0+0", s, "-stroke", "none"]
        box += ["-fill", colour, "-annotate", "+0+0", s]
        self.cmd += ["("] + box + [")", "-gravity", "northwest", "-geometry", f"+{x}+{y}",
                                    "-compose", "over", "-composite"]

    def save(self, out):
        run(*self.cmd, out)


def tinted(tmp, name, colour):
    out = os.path.join(tmp, f"tint_{name}_{colour.strip('#')}.png")
    run(CONVERT, out_path(name), "(", "+clone", "-fill", colour, "-colorize", "100", ")",
        "-compose", "multiply", "-composite", "(", out_path(name), "-alpha", "extract", ")",
        "-compose", "CopyOpacity", "-composite", out)
    return out


def mock_screen(tmp):
    """The pieces as the game screen uses them, to judge sizes and text colours."""
    m = Mock(1080, 1500, "xc:#E9DCC4")
    g = out_path
    # top bar: pause, title, coin hint with its price, video hint
    m.image(nine_slice(tmp, "topbar", 48, 1040, 170), 20, 20)
    m.image(g("button_round"), 40, 22, 130, 130)
    m.image(g("icon_pause"), 66, 40, 78, 78)
    m.text("Level 3", 300, 30, 480, 120, "#FFFFFF", 64)
    m.image(g("button_round"), 760, 22, 130, 130)
    m.image(g("icon_hint_bulb"), 795, 30, 60, 60)
    m.text("25", 760, 86, 130, 44, "#342856", 36)
    m.image(g("button_round_teal"), 900, 22, 130, 130)
    m.image(g("icon_video"), 926, 40, 78, 78)
    # the scene square with the arrow over an object
    for path, x, y, size in ((os.path.join(RES, "Backgrounds", "bg_kitchen.png"), 90, 200, 840),
                             (os.path.join(RES, "Objects", "apple.png"), 400, 700, 220)):
        if os.path.exists(path):
            m.image(path, x, y, size, size)
    m.image(g("arrow_down"), 450, 560)
    # slot row on the panel: ok, ok with cursor, error, predefined, clue, empty
    m.image(nine_slice(tmp, "keyboard_panel", 64, 1040, 420), 20, 1060)
    slots = [("slot_ok", "A"), ("slot_ok", "P"), ("slot_error", "X"),
             ("slot_predefined", "L"), ("slot_clue", "E"), ("slot_ok", "")]
    for i, (name, letter) in enumerate(slots):
        x = 120 + i * 140
        m.image(g(name), x, 1090)
        if letter:
            m.text(letter, x, 1094, 120, 112, "#FFFFFF", 72)
    m.image(g("slot_cursor"), 120 + 5 * 140, 1090)
    # keys, with the tutorial hand and its shine over one
    for i, letter in enumerate("PLEAXRT"):
        x = 70 + i * 136
        m.image(g("key"), x, 1250)
        m.text(letter, x, 1254, 128, 104, "#342856", 64)
    m.image(g("shine"), 70 + 3 * 136 - 64, 1250 - 64)
    m.image(g("key"), 70 + 3 * 136, 1250)
    m.text("A", 70 + 3 * 136, 1254, 128, 104, "#342856", 64)
    m.image(g("hand"), 70 + 3 * 136 + 10, 1320)
    return m


def mock_win(tmp):
    m = Mock(1080, 560, "xc:#FFF4E0")
    g = out_path
    m.text("Well done!", 140, 10, 800, 120, "#FFFFFF", 96, outline="#342856")
    # one line full, one half filled, as during the fill
    m.image(g("win_line"), 240, 140)
    half = os.path.join(tmp, "win_half.png")
    run(CONVERT, g("win_line"), "-crop", "300x40+0+0", "+repage", half)
    m.image(half, 240, 200)
    for i, star in enumerate(("star_unlocked", "star_unlocked", "star_locked")):
        x = 200 + i * 240
        m.image(g("popup_star_holder"), x, 260)
        star_png = os.path.join(RES, "Icons", star + ".png")
        if os.path.exists(star_png) and i < 2:
            m.image(star_png, x + 36, 296)
    for i, colour in enumerate(("#E8674A", "#F2B33D", "#2F8F83", "#6CA84C", "#342856")):
        m.image(tinted(tmp, "confetti", colour), 120 + i * 40, 480 + (i % 2) * 20)
    m.image(g("sparkle"), 900, 470)
    m.image(tinted(tmp, "sparkle", "#F2B33D"), 980, 470)
    return m


def on_button(tmp, button, icon):
    out = os.path.join(tmp, f"{button}_{icon}.png")
    run(CONVERT, out_path(button), out_path(icon), "-gravity", "center", "-geometry", "+0-4",
        "-compose", "over", "-composite", out)
    return out


def contact_sheet():
    with tempfile.TemporaryDirectory() as tmp:
        def group(name, items, cols):
            """items: (label, file). One montage per group, so each keeps its own tile size."""
            out = os.path.join(tmp, name + ".png")
            run(MONTAGE, "-background", "#808080", "-font", "DejaVu-Sans", "-pointsize", "15",
                "-fill", "#FFFFFF", *sum((["-label", label, f] for label, f in items), []),
                "-geometry", "+14+10", "-tile", f"{cols}x", out)
            return out

        def own(*names):
            return [(n, out_path(n)) for n in names]

        rows = [
            group("slots", own("slot_ok", "slot_error", "slot_predefined", "slot_clue",
                               "slot_cursor", "slot_completed", "key"), 7),
            group("buttons", own("button_round", "button_round_teal", "icon_pause",
                                 "icon_hint_bulb", "icon_video") + [
                ("pause on mustard", on_button(tmp, "button_round", "icon_pause")),
                ("bulb on mustard", on_button(tmp, "button_round", "icon_hint_bulb")),
                ("video on teal", on_button(tmp, "button_round_teal", "icon_video")),
            ] + own("arrow_down", "hand"), 10),
            group("effects", own("shine", "sparkle", "confetti", "popup_star_holder"), 4),
            group("line", own("win_line"), 1),
            group("nine", own("topbar", "keyboard_panel") + [
                ("topbar 700x120", nine_slice(tmp, "topbar", 48, 700, 120)),
                ("keyboard_panel 700x300", nine_slice(tmp, "keyboard_panel", 64, 700, 300)),
            ], 4),
        ]
        screen, win = os.path.join(tmp, "screen.png"), os.path.join(tmp, "win.png")
        mock_screen(tmp).save(screen)
        mock_win(tmp).save(win)
        mocks = os.path.join(tmp, "mocks.png")
        run(CONVERT, "-background", "#808080", screen, win, "-gravity", "north", "-splice",
            "0x20", "-append", "-resize", "60%", "-bordercolor", "#808080", "-border", "14", mocks)
        run(CONVERT, "-background", "#808080", "(", *rows, "-gravity", "northwest", "-append", ")",
            mocks, "+append", "+repage", "-depth", "8", *NO_DATES, SHEET)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--only", help="render only this picture (name without .png)")
    ap.add_argument("--no-sheet", action="store_true")
    ap.add_argument("--sheet-only", action="store_true", help="only redraw the contact sheet")
    args = ap.parse_args()
    names = list(PICTURES)
    if args.only:
        if args.only not in PICTURES:
            sys.exit(f"unknown picture {args.only}; known: {' '.join(names)}")
        names = [args.only]
    if not args.sheet_only:
        os.makedirs(OUT, exist_ok=True)
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            problems = sum(pool.map(render, names), [])
        for p in problems:
            print("warning:", p, file=sys.stderr)
        if problems:
            sys.exit(1)
    if not args.no_sheet and not args.only:
        contact_sheet()
    print(f"{len(names)} interface pictures")


if __name__ == "__main__":
    main()
