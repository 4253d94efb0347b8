#!/usr/bin/env python3
"""Builds the level map's and the navigation bar's pictures from the SVG sources in menu/.

Outputs go to assets/Resources/UI/Menu, and a contact sheet (every picture on mid-grey, the
nine-slice pictures stretched, and a mock of the map with its road, buttons, tabs and bar) to
tools/pictures/menu_contact_sheet.png.

The map's ground art (map_panel) is drawn here in code: it scatters trees, bushes, flowers and
stones over one road panel, away from the road. The road's button positions below are those of
kButtonPositions in src/screens/level_map/road_layout.h; keep the two in step.

Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (convert, montage).
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(HERE, "menu")
RES = os.path.join(REPO, "assets", "Resources")
OUT = os.path.join(RES, "UI", "Menu")
SHEET = os.path.join(HERE, "menu_contact_sheet.png")
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
MONTAGE = "/usr/bin/montage" if os.path.exists("/usr/bin/montage") else "montage"
FONT = "DejaVu-Sans-Bold"
NO_DATES = ("-define", "png:exclude-chunks=date,time")

# The road panel: 1080 x 2650, buttons from the bottom centre (x right, y up).
PANEL_W, PANEL_H = 1080, 2650
# The ground below level 1, under the first panel: where the road starts.
START_H = 1100
BUTTONS = [(-170, 95), (150, 435), (300, 695), (100, 885), (-270, 1085),
           (240, 1095), (290, 1505), (40, 1655), (-250, 2045), (110, 2555)]

# Level button states: the done face is teal; colours of level_button.svg.
TEAL = ("#1D645B", "#6CC2B6", "#2F8F83")
# Navigation icons: main and accent colours; the selected look is ink and coral on mustard.
NAV_MAIN, NAV_ACCENT = "#FFFFFF", "#FFD98A"
NAV_SELECTED = {NAV_MAIN: "#342856", NAV_ACCENT: "#E8674A"}
NAV_ICONS = ("nav_home", "nav_shop", "nav_events", "nav_more", "nav_settings")
# The coming-soon panels show the icons large, in the papercut palette.
SOON = {"soon_shop": ("nav_shop", "#E8674A", "#F2B33D"),
        "soon_events": ("nav_events", "#2F8F83", "#F2B33D"),
        "soon_more": ("nav_more", "#4B3C78", "#E8674A")}

# name -> (source, width, height, colour swaps, nine-slice border or None)
PICTURES = {
    "level_done": ("level_button.svg", 200, 200, {}, None),
    "level_current": ("level_current.svg", 240, 240, {}, None),
    "level_current_glow": ("level_current_glow.svg", 320, 320, {}, None),
    "level_locked": ("level_locked.svg", 200, 200, {}, None),
    "crown": ("crown.svg", 120, 96, {}, None),
    "road": ("road.svg", 64, 80, {}, None),
    "tab": ("tab.svg", 160, 112, {}, 48),
    "navbar": ("navbar.svg", 1080, 200, {}, 64),
    "nav_selector": ("nav_selector.svg", 220, 240, {}, 60),
    "nav_separator": ("nav_separator.svg", 8, 120, {}, None),
    "nav_flash": ("nav_flash.svg", 160, 160, {}, None),
    "shine_streak": ("shine_streak.svg", 96, 160, {}, None),
    "champions_entry": ("champions_entry.svg", 260, 260, {}, None),
    "badge_star": ("badge_star.svg", 72, 72, {}, None),
    "unlimited": ("unlimited.svg", 96, 96, {}, None),
    **{name: (name + ".svg", 96, 96, {}, None) for name in NAV_ICONS},
    **{name + "_selected": (name + ".svg", 128, 128, NAV_SELECTED, None) for name in NAV_ICONS},
    **{name: (src + ".svg", 256, 256, {NAV_MAIN: main, NAV_ACCENT: accent}, None)
       for name, (src, main, accent) in SOON.items()},
}
# Drawn in code: name -> (width, height).
GENERATED = {"map_panel": (PANEL_W, PANEL_H), "map_panel_b": (PANEL_W, PANEL_H), "map_start": (PANEL_W, START_H),
             "map_background": (8, 512)}


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def out_path(name):
    return os.path.join(OUT, name + ".png")


def source_text(src, swaps):
    with open(os.path.join(SRC, src), encoding="utf-8") as f:
        text = f.read()
    for old, new in swaps.items():
        if old not in text:
            sys.exit(f"{src}: colour {old} to swap is not in the source")
        text = text.replace(old, new)
    return text


# ---- the ground of a road panel -------------------------------------------

def svg_point(p):
    return 540 + p[0], PANEL_H - p[1]


def road_points():
    """The road through the panel, from the edge below to the edge above (SVG coordinates)."""
    below = ((BUTTONS[9][0] + BUTTONS[0][0]) / 2, 0)
    above = (below[0], PANEL_H)
    return [svg_point(p) for p in [below] + BUTTONS + [above]]


def distance_to_segment(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def clear_of_road(p, radius, road, margin):
    for a, b in zip(road, road[1:]):
        if distance_to_segment(p, a, b) < radius + margin:
            return False
    return all(math.hypot(p[0] - x, p[1] - y) >= radius + margin + 90 for x, y in road[1:-1])


SHADOW = """<filter id="soft" x="-30%" y="-30%" width="160%" height="160%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="4"/><feOffset dy="6" result="b"/>
  <feFlood flood-color="#1d3a1f" flood-opacity="0.28"/><feComposite in2="b" operator="in"/>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>"""


def tree(x, y, r, rng):
    dark, light = rng.choice([("#3F8A4F", "#5FAE62"), ("#4E9A5A", "#74BD6C"), ("#2F7A55", "#4FA070")])
    return (f'<g filter="url(#soft)"><rect x="{x - r * 0.14:.0f}" y="{y:.0f}" width="{r * 0.28:.0f}" '
            f'height="{r * 0.9:.0f}" rx="4" fill="#8A5A3C"/>'
            f'<circle cx="{x:.0f}" cy="{y - r * 0.2:.0f}" r="{r:.0f}" fill="{dark}"/>'
            f'<circle cx="{x - r * 0.25:.0f}" cy="{y - r * 0.45:.0f}" r="{r * 0.55:.0f}" fill="{light}"/></g>')


def pine(x, y, r):
    return (f'<g filter="url(#soft)"><rect x="{x - r * 0.12:.0f}" y="{y + r * 0.6:.0f}" width="{r * 0.24:.0f}" '
            f'height="{r * 0.5:.0f}" fill="#7A4E33"/>'
            f'<path d="M{x:.0f} {y - r * 1.3:.0f} L{x + r * 0.8:.0f} {y + r * 0.7:.0f} '
            f'L{x - r * 0.8:.0f} {y + r * 0.7:.0f} Z" fill="#2F7A55"/>'
            f'<path d="M{x:.0f} {y - r * 1.3:.0f} L{x + r * 0.55:.0f} {y - r * 0.1:.0f} '
            f'L{x - r * 0.55:.0f} {y - r * 0.1:.0f} Z" fill="#4FA070"/></g>')


def bush(x, y, r, rng):
    colour = rng.choice(["#5FA765", "#6DB36F", "#58A07A"])
    return (f'<g filter="url(#soft)"><circle cx="{x - r * 0.6:.0f}" cy="{y:.0f}" r="{r * 0.7:.0f}" fill="{colour}"/>'
            f'<circle cx="{x + r * 0.6:.0f}" cy="{y:.0f}" r="{r * 0.7:.0f}" fill="{colour}"/>'
            f'<circle cx="{x:.0f}" cy="{y - r * 0.35:.0f}" r="{r * 0.85:.0f}" fill="{colour}"/>'
            f'<circle cx="{x - r * 0.3:.0f}" cy="{y - r * 0.6:.0f}" r="{r * 0.3:.0f}" fill="#FFFFFF" fill-opacity="0.18"/></g>')


def flower(x, y, r, rng):
    petal = rng.choice(["#FFFFFF", "#F4947B", "#FFD98A", "#C9C1E0"])
    parts = "".join(
        f'<circle cx="{x + r * math.cos(a):.1f}" cy="{y + r * math.sin(a):.1f}" r="{r * 0.62:.1f}" fill="{petal}"/>'
        for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)))
    return f'<g>{parts}<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * 0.5:.1f}" fill="#F2B33D"/></g>'


def stone(x, y, r):
    return (f'<g filter="url(#soft)"><ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r:.0f}" ry="{r * 0.7:.0f}" fill="#9A90BA"/>'
            f'<ellipse cx="{x - r * 0.2:.0f}" cy="{y - r * 0.2:.0f}" rx="{r * 0.6:.0f}" ry="{r * 0.35:.0f}" fill="#B9B1D2"/></g>')


def tuft(x, y, r):
    return (f'<path d="M{x - r:.0f} {y:.0f} L{x - r * 0.4:.0f} {y - r * 1.2:.0f} L{x:.0f} {y:.0f} '
            f'L{x + r * 0.4:.0f} {y - r * 1.4:.0f} L{x + r:.0f} {y:.0f} Z" fill="#6FAF5A"/>')


def pond(x, y, rx, ry):
    return (f'<g filter="url(#soft)"><ellipse cx="{x}" cy="{y}" rx="{rx + 10}" ry="{ry + 8}" fill="#CFE8B8"/>'
            f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#6FBCD0"/>'
            f'<ellipse cx="{x - rx * 0.3:.0f}" cy="{y - ry * 0.3:.0f}" rx="{rx * 0.4:.0f}" ry="{ry * 0.2:.0f}" '
            f'fill="#FFFFFF" fill-opacity="0.35"/></g>')


# The two grounds road panels take turns with, ten levels each: a meadow with a pond, and a
# wood of pines round a pool.
GROUNDS = {
    "map_panel": {"seed": 7, "pond": (860, 1480, 110, 64), "trees": 10, "pines": 6, "bushes": 10},
    "map_panel_b": {"seed": 23, "pond": (150, 1880, 90, 56), "trees": 5, "pines": 13, "bushes": 7},
}


def map_panel_svg(name="map_panel"):
    """Ground art of one panel; clear of the road, and 150 px clear of the top and bottom edges
    so that panels stacked in any order meet on plain ground."""
    ground = GROUNDS[name]
    rng = random.Random(ground["seed"])
    road = road_points()
    placed = []
    shapes = []

    def place(kind, radius, count, tries=400):
        made = 0
        for _ in range(tries):
            if made == count:
                break
            p = (rng.uniform(30 + radius, PANEL_W - 30 - radius), rng.uniform(150 + radius, PANEL_H - 150 - radius))
            if not clear_of_road(p, radius, road, 40):
                continue
            if any(math.hypot(p[0] - q[0], p[1] - q[1]) < radius + r + 12 for q, r in placed):
                continue
            placed.append((p, radius))
            shapes.append((p[1], kind(p, radius)))
            made += 1

    # Lighter meadow patches first, under everything.
    patches = []
    for _ in range(9):
        cx, cy = rng.uniform(100, 980), rng.uniform(320, PANEL_H - 320)
        patches.append(f'<ellipse cx="{cx:.0f}" cy="{cy:.0f}" rx="{rng.uniform(150, 260):.0f}" '
                       f'ry="{rng.uniform(70, 120):.0f}" fill="#B3DB96" fill-opacity="0.55"/>')
    px, py, prx, pry = ground["pond"]
    placed.append(((px, py), prx + 10))
    shapes.append((py, pond(px, py, prx, pry)))
    place(lambda p, r: tree(p[0], p[1], r, rng), 70, ground["trees"])
    place(lambda p, r: pine(p[0], p[1], r), 55, ground["pines"])
    place(lambda p, r: bush(p[0], p[1], r, rng), 42, ground["bushes"])
    place(lambda p, r: stone(p[0], p[1], r), 26, 7)
    place(lambda p, r: flower(p[0], p[1], 9, rng), 14, 30)
    place(lambda p, r: tuft(p[0], p[1], 12), 14, 26)
    # Nearer things (lower on the panel) in front.
    body = "".join(s for _, s in sorted(shapes, key=lambda s: s[0]))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{PANEL_W}" height="{PANEL_H}" '
            f'viewBox="0 0 {PANEL_W} {PANEL_H}"><defs>{SHADOW}</defs>{"".join(patches)}{body}</svg>')


def cottage(x, y):
    """A little house with a door on the road's side, seen from the front; (x, y) its base."""
    return (f'<g filter="url(#soft)">'
            f'<rect x="{x - 120}" y="{y - 150}" width="240" height="150" fill="#FFF4E2"/>'
            f'<rect x="{x - 120}" y="{y - 150}" width="240" height="16" fill="#000000" fill-opacity="0.08"/>'
            f'<path d="M{x - 150} {y - 140} L{x} {y - 270} L{x + 150} {y - 140} Z" fill="#E8674A"/>'
            f'<path d="M{x - 150} {y - 140} L{x} {y - 270} L{x + 20} {y - 252} L{x - 118} {y - 140} Z" fill="#F4947B"/>'
            f'<rect x="{x + 60}" y="{y - 250}" width="34" height="64" fill="#B4462F"/>'
            f'<rect x="{x + 30}" y="{y - 96}" width="56" height="96" rx="26" fill="#8A5A3C"/>'
            f'<circle cx="{x + 74}" cy="{y - 46}" r="5" fill="#F2B33D"/>'
            f'<rect x="{x - 92}" y="{y - 110}" width="70" height="60" rx="8" fill="#6FBCD0"/>'
            f'<path d="M{x - 57} {y - 110} V{y - 50} M{x - 92} {y - 80} H{x - 22}" stroke="#FFF4E2" stroke-width="6"/>'
            f'</g>')


def fence(x0, x1, y):
    posts = "".join(f'<rect x="{x - 7}" y="{y - 62}" width="14" height="62" rx="5" fill="#FFFFFF"/>'
                    for x in range(int(x0), int(x1) + 1, 46))
    return (f'<g filter="url(#soft)"><rect x="{x0}" y="{y - 48}" width="{x1 - x0}" height="10" fill="#FFFFFF"/>'
            f'<rect x="{x0}" y="{y - 24}" width="{x1 - x0}" height="10" fill="#FFFFFF"/>{posts}</g>')


def signpost(x, y):
    return (f'<g filter="url(#soft)"><rect x="{x - 8}" y="{y - 150}" width="16" height="150" fill="#8A5A3C"/>'
            f'<path d="M{x - 70} {y - 150} H{x + 60} L{x + 84} {y - 126} L{x + 60} {y - 102} H{x - 70} Z" fill="#F2B33D"/>'
            f'<path d="M{x - 48} {y - 126} H{x + 44} M{x + 26} {y - 140} L{x + 46} {y - 126} L{x + 26} {y - 112}" '
            f'fill="none" stroke="#4A3426" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/></g>')


def map_start_svg():
    """The ground below level 1: the cottage the road sets out from, a fence, a signpost."""
    rng = random.Random(11)
    first = svg_point(BUTTONS[0])
    road_x = first[0]
    parts = []
    for _ in range(6):
        cx, cy = rng.uniform(100, 980), rng.uniform(120, START_H - 260)
        parts.append(f'<ellipse cx="{cx:.0f}" cy="{cy:.0f}" rx="{rng.uniform(150, 240):.0f}" '
                     f'ry="{rng.uniform(60, 110):.0f}" fill="#B3DB96" fill-opacity="0.55"/>')
    # A short path out of the door, round in front of the house and up to where the road begins
    # under level 1.
    door = (road_x + 214, 424)
    route = (f'M{door[0]} {door[1]} C{door[0]} {door[1] + 150} {road_x - 40} {door[1] + 90} '
             f'{road_x - 20} 200 S{road_x} 40 {road_x} -60')
    path = (f'<path d="{route}" fill="none" stroke="#E2DBCF" stroke-width="52" stroke-linecap="round"/>'
            f'<path d="{route}" fill="none" stroke="#FFFFFF" stroke-width="42" stroke-linecap="round"/>')
    things = [
        (420, cottage(door[0] - 58, 420)),
        (430, path),
        (470, fence(road_x + 380, road_x + 660, 470)),
        (330, signpost(road_x - 120, 330)),
        (300, tree(100, 300, 74, rng)),
        (560, tree(900, 560, 84, rng)),
        (330, pine(980, 330, 60)),
        (650, bush(250, 650, 46, rng)),
        (640, bush(760, 640, 40, rng)),
        (700, stone(460, 700, 26)),
    ]
    for i in range(18):
        x, y = rng.uniform(60, 1020), rng.uniform(120, START_H - 280)
        if abs(x - door[0]) < 200 and y < 460:
            continue
        things.append((y, flower(x, y, 9, rng) if i % 2 else tuft(x, y, 12)))
    body = "".join(s for _, s in sorted(things, key=lambda t: t[0]))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{PANEL_W}" height="{START_H}" '
            f'viewBox="0 0 {PANEL_W} {START_H}"><defs>{SHADOW}</defs>{"".join(parts)}{body}</svg>')


def map_background_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="512" viewBox="0 0 8 512">'
            '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#A6D68E"/><stop offset="1" stop-color="#8CC777"/>'
            '</linearGradient></defs><rect width="8" height="512" fill="url(#g)"/></svg>')


def edge_alpha(png):
    w, h = (int(v) for v in subprocess.check_output(
        [CONVERT, png, "-format", "%w %h", "info:"]).split())
    inner = subprocess.check_output(
        [CONVERT, png, "-alpha", "extract", "-fill", "black", "-draw",
         f"rectangle 1,1 {w - 2},{h - 2}", "-format", "%[fx:maxima]", "info:"])
    return float(inner)


def render(name):
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, name + ".svg")
        if name in GENERATED:
            w, h = GENERATED[name]
            text = {"map_panel": lambda: map_panel_svg("map_panel"),
                    "map_panel_b": lambda: map_panel_svg("map_panel_b"), "map_start": map_start_svg,
                    "map_background": map_background_svg}[name]()
            edge_checked = False
        else:
            src, w, h, swaps, _ = PICTURES[name]
            text = source_text(src, swaps)
            edge_checked = True
        with open(svg, "w", encoding="utf-8") as f:
            f.write(text)
        raw = os.path.join(tmp, "raw.png")
        run("rsvg-convert", "-w", str(w), "-h", str(h), svg, "-o", raw)
        run(CONVERT, raw, "-depth", "8", *NO_DATES, "PNG32:" + out_path(name))
    problems = []
    size = subprocess.check_output([CONVERT, out_path(name), "-format", "%wx%h", "info:"]).decode()
    if size != f"{w}x{h}":
        problems.append(f"{name}: {size}, expected {w}x{h}")
    # Bars and the road run to the edge on purpose.
    if edge_checked and name not in ("navbar", "nav_selector", "road") and edge_alpha(out_path(name)) > 0:
        problems.append(f"{name}: touches the canvas edge")
    return problems


# ---- contact sheet ---------------------------------------------------------

def nine_slice(tmp, name, border, w, h):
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
            if sww > 0 and shh > 0 and dw > 0 and dh > 0:
                cmd += ["(", src, "-crop", f"{sww}x{shh}+{sx}+{sy}", "+repage",
                        "-resize", f"{dw}x{dh}!", ")", "-geometry", f"+{x}+{y}",
                        "-compose", "over", "-composite"]
            x += dw
        y += dh
    run(*cmd, out)
    return out


def mock_map(tmp):
    """A stretch of the map as the game lays it out, to judge sizes and colours together."""
    h = 1920
    cmd = [CONVERT, "-size", f"1080x{h}", "xc:#99CE82"]
    # the panel with level 1 at the bottom, shifted up as for the current level 3
    shift = 450
    top = h - shift - PANEL_H
    cmd += ["(", out_path("map_panel"), ")", "-geometry", f"+0+{top}", "-compose", "over", "-composite"]

    def screen(p):
        return 540 + p[0], h - shift - p[1]
    road = [(-30, 0)] + BUTTONS
    for i, (a, b) in enumerate(zip(road, road[1:])):
        (ax, ay), (bx, by) = screen(a), screen(b)
        length = int(math.hypot(bx - ax, by - ay)) + 52
        angle = math.degrees(math.atan2(by - ay, bx - ax))
        seg = os.path.join(tmp, f"road{i}.png")
        run(CONVERT, out_path("road"), "-resize", f"{max(length, 1)}x80!", seg)
        tint = "#F2B33D" if i < 3 else "#FFFFFF"
        tinted = os.path.join(tmp, f"seg{i}.png")
        run(CONVERT, seg, "(", "+clone", "-fill", tint, "-colorize", "100", ")", "-compose", "multiply",
            "-composite", "(", seg, "-alpha", "extract", ")", "-compose", "CopyOpacity", "-composite",
            "-background", "none", "-rotate", f"{angle}", tinted)
        w2, h2 = (int(v) for v in subprocess.check_output([CONVERT, tinted, "-format", "%w %h", "info:"]).split())
        cx, cy = (ax + bx) / 2, (ay + by) / 2
        cmd += ["(", tinted, ")", "-geometry", f"+{int(cx - w2 / 2)}+{int(cy - h2 / 2)}", "-compose", "over",
                "-composite"]
    for i, p in enumerate(BUTTONS[:6]):
        x, y = screen(p)
        level = i + 1
        face, size = ("level_done", 200) if level < 3 else ("level_current", 240) if level == 3 else ("level_locked", 200)
        if level == 3:
            cmd += ["(", out_path("level_current_glow"), ")", "-geometry", f"+{x - 160}+{y - 160}",
                    "-compose", "over", "-composite"]
        cmd += ["(", out_path(face), ")", "-geometry", f"+{x - size // 2}+{y - size // 2}", "-compose", "over",
                "-composite"]
        if level < 3:
            cmd += ["(", out_path("crown"), ")", "-geometry", f"+{x - 60}+{y - 170}", "-compose", "over", "-composite"]
        if level <= 3:
            colour = "#4A3426" if level == 3 else "#FFFFFF"
            cmd += ["-font", FONT, "-pointsize", "64" if level == 3 else "56", "-fill", colour, "-gravity",
                    "northwest", "-annotate", f"+{x - 20}+{y - 48}", str(level)]
    # tabs and bar
    tab = nine_slice(tmp, "tab", 48, 250, 96)
    for x in (72, 757):
        cmd += ["(", tab, ")", "-geometry", f"+{x}+40", "-compose", "over", "-composite"]
    bar = nine_slice(tmp, "navbar", 64, 1080, 200)
    cmd += ["(", bar, ")", "-geometry", f"+0+{h - 200}", "-compose", "over", "-composite"]
    selector = nine_slice(tmp, "nav_selector", 60, 216, 240)
    cmd += ["(", selector, ")", "-geometry", f"+432+{h - 240}", "-compose", "over", "-composite"]
    for i, icon in enumerate(NAV_ICONS):
        if i == 2:
            cmd += ["(", out_path("nav_home_selected"), ")", "-geometry", f"+476+{h - 226}", "-compose", "over",
                    "-composite"]
            continue
        names = ("nav_shop", "nav_events", "nav_home", "nav_more", "nav_settings")
        cmd += ["(", out_path(names[i]), ")", "-geometry", f"+{i * 216 + 60}+{h - 170}", "-compose", "over",
                "-composite"]
    out = os.path.join(tmp, "mock.png")
    run(*cmd, out)
    return out


def contact_sheet():
    with tempfile.TemporaryDirectory() as tmp:
        def group(name, items, cols):
            out = os.path.join(tmp, name + ".png")
            run(MONTAGE, "-background", "#808080", "-font", "DejaVu-Sans", "-pointsize", "15",
                "-fill", "#FFFFFF", *sum((["-label", label, f] for label, f in items), []),
                "-geometry", "+14+10", "-tile", f"{cols}x", out)
            return out

        def own(*names):
            return [(n, out_path(n)) for n in names]

        rows = [
            group("buttons", own("level_done", "level_current", "level_current_glow", "level_locked", "crown",
                                 "champions_entry", "badge_star"), 7),
            group("nav", own(*NAV_ICONS, *(n + "_selected" for n in NAV_ICONS), "nav_separator", "nav_flash",
                             "shine_streak", "unlimited"), 7),
            group("soon", own(*SOON), 3),
            group("nine", [("road", out_path("road")),
                           ("tab 250x96", nine_slice(tmp, "tab", 48, 250, 96)),
                           ("nav_selector 216x260", nine_slice(tmp, "nav_selector", 60, 216, 260))], 3),
        ]
        mock = mock_map(tmp)
        small = os.path.join(tmp, "mock_small.png")
        run(CONVERT, mock, "-resize", "50%", small)
        run(CONVERT, "-background", "#808080", "(", *rows, "-gravity", "northwest", "-append", ")",
            small, "+append", "+repage", "-depth", "8", *NO_DATES, SHEET)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--only", help="render only this picture (name without .png)")
    ap.add_argument("--no-sheet", action="store_true")
    ap.add_argument("--sheet-only", action="store_true", help="only redraw the contact sheet")
    args = ap.parse_args()
    names = list(PICTURES) + list(GENERATED)
    if args.only:
        if args.only not in names:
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
    print(f"{len(names)} menu pictures")


if __name__ == "__main__":
    main()
