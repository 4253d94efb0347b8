#!/usr/bin/env python3
"""Builds the settings screen's pictures into assets/Resources/UI/Settings.

Each icon is a round coloured badge with a white glyph; the row is a nine-slice paper card
(56 px border). The SVG sources are written to tools/pictures/settings/ and rendered with
rsvg-convert (librsvg2-bin):

    python3 tools/pictures/build_settings_ui.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(HERE, "settings")
OUT = os.path.join(REPO, "assets", "Resources", "UI", "Settings")

SHADOW = """<filter id="shadow" filterUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}">
      <feGaussianBlur in="SourceAlpha" stdDeviation="2.5"/>
      <feOffset dy="3" result="blur"/>
      <feFlood flood-color="#2a1f45" flood-opacity="0.3"/>
      <feComposite in2="blur" operator="in"/>
      <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
    </filter>"""

# Badge colours: face, light rim, dark lip.
TEAL = ("#2F8F83", "#5DB5A9", "#1D645B")
MUSTARD = ("#F2B33D", "#FFD98A", "#C4861C")
GREY = ("#A39A94", "#C4BDB8", "#7A716B")
BLUE = ("#3E8ED0", "#7DB6E6", "#2A6499")
CORAL = ("#E8674A", "#F4947B", "#B4462F")
VIOLET = ("#4B3C78", "#6A5A9E", "#33285A")
GREEN = ("#5E9A40", "#8CC06C", "#3F7128")
INK = ("#342856", "#54467E", "#1F173A")

W = "#FFFFFF"

NOTE = f"""<g fill="{W}">
    <ellipse cx="47" cy="80" rx="12" ry="9" transform="rotate(-20 47 80)"/>
    <ellipse cx="85" cy="72" rx="12" ry="9" transform="rotate(-20 85 72)"/>
    <rect x="52" y="34" width="7" height="46" rx="2"/>
    <rect x="90" y="26" width="7" height="46" rx="2"/>
    <path d="M52 34 L97 24 L97 36 L52 46 Z"/>
  </g>"""
SPEAKER = f"""<path d="M32 50 H46 L66 34 V86 L46 70 H32 Z" fill="{W}" stroke="{W}" stroke-width="6" stroke-linejoin="round"/>"""
WAVES = f"""<g fill="none" stroke="{W}" stroke-width="7" stroke-linecap="round">
    <path d="M78 48 A16 16 0 0 1 78 72"/>
    <path d="M88 38 A30 30 0 0 1 88 82"/>
  </g>"""
CROSS = f"""<g stroke="{W}" stroke-width="8" stroke-linecap="round">
    <path d="M80 48 L100 72"/><path d="M100 48 L80 72"/>
  </g>"""


def slash(face):
    # A white bar with a ring of the badge's colour, so it reads over the glyph.
    return f"""<path d="M36 34 L92 88" stroke="{face}" stroke-width="18" stroke-linecap="round"/>
  <path d="M36 34 L92 88" stroke="{W}" stroke-width="8" stroke-linecap="round"/>"""


def star(cx=64, cy=61, outer=33, inner=14):
    import math
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{W}" stroke="{W}" stroke-width="5" stroke-linejoin="round"/>'


def globe(face):
    return f"""<g fill="none" stroke="{W}" stroke-width="6">
    <circle cx="64" cy="60" r="30"/>
    <ellipse cx="64" cy="60" rx="13" ry="30"/>
    <path d="M34 60 H94"/>
    <path d="M39 45 H89" stroke-width="5"/>
    <path d="M39 75 H89" stroke-width="5"/>
  </g>"""


def document(face):
    return f"""<path d="M42 28 H74 L88 42 V90 Q88 94 84 94 H42 Q38 94 38 90 V32 Q38 28 42 28 Z" fill="{W}"/>
  <path d="M74 28 V42 H88" fill="none" stroke="{face}" stroke-width="4" stroke-linejoin="round"/>
  <g stroke="{face}" stroke-width="5" stroke-linecap="round">
    <path d="M48 56 H78"/><path d="M48 68 H78"/><path d="M48 80 H68"/>
  </g>"""


def shield(face):
    return f"""<path d="M64 26 L92 36 V60 C92 78 80 90 64 97 C48 90 36 78 36 60 V36 Z" fill="{W}"/>
  <path d="M51 61 L60 70 L78 51" fill="none" stroke="{face}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>"""


def restore(face):
    return f"""<path d="M87 64 A24 24 0 1 1 79 42" fill="none" stroke="{W}" stroke-width="9" stroke-linecap="round"/>
  <path d="M70 28 L94 34 L80 54 Z" fill="{W}" stroke="{W}" stroke-width="3" stroke-linejoin="round"/>"""


def bug(face):
    return f"""<g stroke="{W}" stroke-width="5" stroke-linecap="round" fill="none">
    <path d="M44 54 L32 48"/><path d="M84 54 L96 48"/>
    <path d="M42 68 H30"/><path d="M86 68 H98"/>
    <path d="M44 82 L32 90"/><path d="M84 82 L96 90"/>
    <path d="M58 32 L52 24"/><path d="M70 32 L76 24"/>
  </g>
  <circle cx="64" cy="40" r="11" fill="{W}"/>
  <ellipse cx="64" cy="70" rx="21" ry="25" fill="{W}"/>
  <path d="M64 50 V93" stroke="{face}" stroke-width="4"/>"""


def badge(colours, glyph):
    face, rim, lip = colours
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs>
    {SHADOW.format(w=128, h=128)}
    <clipPath id="face"><circle cx="64" cy="60" r="52"/></clipPath>
  </defs>
  <g filter="url(#shadow)">
    <circle cx="64" cy="66" r="52" fill="{lip}"/>
    <circle cx="64" cy="60" r="52" fill="{rim}"/>
    <circle cx="64" cy="63" r="51" fill="{face}" clip-path="url(#face)"/>
  </g>
  {glyph}
</svg>
"""


ROW = f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="160" viewBox="0 0 256 160">
  <!-- Nine-slice, 56 px border: a paper card with a light rim and a tan lip. -->
  <defs>
    {SHADOW.format(w=256, h=160)}
    <clipPath id="face"><rect x="8" y="6" width="240" height="136" rx="40"/></clipPath>
  </defs>
  <g filter="url(#shadow)">
    <rect x="8" y="6" width="240" height="144" rx="40" fill="#D9B98E"/>
    <rect x="8" y="6" width="240" height="136" rx="40" fill="#FFFFFF"/>
    <rect x="8" y="10" width="240" height="132" rx="40" fill="#FFF8EC" clip-path="url(#face)"/>
  </g>
</svg>
"""

CHEVRON = """<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <path d="M24 16 L40 32 L24 48" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""

# name -> (svg text, width, height)
PICTURES = {
    "row": (ROW, 256, 160),
    "chevron": (CHEVRON, 64, 64),
    "icon_music_on": (badge(TEAL, NOTE), 128, 128),
    "icon_music_off": (badge(GREY, NOTE + slash(GREY[0])), 128, 128),
    "icon_sound_on": (badge(MUSTARD, SPEAKER + WAVES), 128, 128),
    "icon_sound_off": (badge(GREY, SPEAKER + CROSS), 128, 128),
    "icon_language": (badge(BLUE, globe(BLUE[0])), 128, 128),
    "icon_rate": (badge(CORAL, star()), 128, 128),
    "icon_terms": (badge(VIOLET, document(VIOLET[0])), 128, 128),
    "icon_privacy": (badge(GREEN, shield(GREEN[0])), 128, 128),
    "icon_restore": (badge(TEAL, restore(TEAL[0])), 128, 128),
    "icon_debug": (badge(INK, bug(INK[0])), 128, 128),
}


def main():
    os.makedirs(SRC, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    for name, (svg, w, h) in PICTURES.items():
        source = os.path.join(SRC, name + ".svg")
        with open(source, "w") as f:
            f.write(svg)
        target = os.path.join(OUT, name + ".png")
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), source, "-o", target], check=True)
        print(os.path.relpath(target, REPO))
    return 0


if __name__ == "__main__":
    sys.exit(main())
