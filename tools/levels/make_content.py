#!/usr/bin/env python3
"""Builds the puzzle data and the level scene tables from the plan files.

Reads tools/levels/plan (words.tsv, champions.tsv, characters.tsv, levels.txt)
and writes:
  assets/StreamingAssets/Data/{object,word,dictionary,keyboard_layouts,champions_league}.csv
  tools/levels/source/level_<n>.csv        the level scene tables (the level tool's input)
  assets/StreamingAssets/Vantor/Levels/level_<n>.csv and level_<n>.json
  tools/levels/levels_summary.csv          one line per level, for review
Run it again after any change to the plan; the output is deterministic.
"""
import hashlib
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
PLAN = os.path.join(HERE, "plan")
STREAMING = os.path.join(REPO, "assets", "StreamingAssets")
DATA = os.path.join(STREAMING, "Data")
LEVELS_OUT = os.path.join(STREAMING, "Vantor", "Levels")
SOURCE = os.path.join(HERE, "source")
LANGS = ["EN", "ES", "FR", "DE", "IT", "PT"]

BOARD = 1080
OBJ = 256          # object picture size (tools/pictures)
CHAR = 360         # character picture size
CHAMPION_DECOYS = 5
MAX_KEYS_PER_ROW = 7
KEYBOARD_LENGTHS = range(1, 41)

# Letter frequencies in percent x 100 (common published counts for running
# text), with the accented letters each language writes.
FREQ = {
    "EN": "E1270 T906 A817 O751 I697 N675 S633 H609 R599 D425 L403 C278 U276 M241 W236 F223 "
          "G202 Y197 P193 B149 V98 K77 J15 X15 Q10 Z7",
    "ES": "E1368 A1253 O868 S798 R687 N671 I625 D586 L497 C468 T463 U393 M315 P251 B142 G101 "
          "V90 Y90 Q88 H70 F69 Z52 J44 Ñ31 X22 K2 W2 Á50 É43 Í73 Ó83 Ú17 Ü2",
    "FR": "E1471 S795 A764 I753 T724 N710 R669 U631 L546 O580 D367 C326 M297 P252 V184 Q136 "
          "F107 B90 G87 H74 J61 X43 Y13 Z33 W5 K5 É190 È27 Ê22 À49 Â4 Ç9 Î5 Ï1 Ô2 Ù6 Û6 Ë1 Œ2",
    "DE": "E1640 N978 I755 S727 R700 A651 T615 D508 H457 U417 L344 C273 G301 M253 O259 B189 "
          "W189 F166 K142 Z113 P79 V85 J27 Y4 X3 Q2 Ä58 Ö30 Ü65",
    "IT": "E1179 A1174 I1128 O983 N688 L651 R637 T562 S498 C450 D373 P305 U301 M251 V210 G164 "
          "H154 F115 B93 Z49 Q51 J1 K1 W3 X1 Y2 À63 È26 É10 Ì12 Ò17 Ù17",
    "PT": "A1463 E1257 O1073 S781 R653 I618 N505 D499 M474 U463 T434 C388 L278 P252 V167 G130 "
          "H128 Q120 B104 F102 Z47 J40 X21 K2 W1 Y1 Á50 Â30 Ã70 À10 Ç50 É30 Ê45 Í13 Ó29 Ô60 Õ10 Ú10",
}


def read_rows(name, sep="\t"):
    rows = []
    with open(os.path.join(PLAN, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                rows.append([c.strip() for c in line.split(sep)])
    return rows


def cell(text):
    text = str(text)
    # The reader takes \" and \n inside quotes as escapes; data never needs a backslash.
    assert "\\" not in text, text
    return '"' + text.replace('"', '""') + '"'


def write_csv(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        for r in rows:
            f.write(",".join(cell(c) for c in r) + "\n")


def letters(word):
    return len(word.replace(" ", ""))


def extra_letters(level):
    """More decoy keys as the levels go on."""
    if level == 1:
        return 1
    if level <= 5:
        return 2
    if level <= 12:
        return 3
    if level <= 20:
        return 4
    if level <= 30:
        return 5
    return 6


def object_scale(level):
    if level <= 5:
        return 1.0
    if level <= 10:
        return 0.95
    if level <= 20:
        return 0.9
    if level <= 30:
        return 0.85
    return 0.8


def helper_positions(level, word):
    """1-based positions given in advance; fewer as the levels go on."""
    n = letters(word)
    if level == 1:
        rule = []
    elif level <= 8:
        rule = [(4, "first"), (8, "last")]
    elif level <= 16:
        rule = [(6, "first"), (10, "middle")]
    elif level <= 26:
        rule = [(8, "first")]
    elif level <= 34:
        rule = [(10, "first")]
    else:
        rule = []
    pos = []
    for min_len, where in rule:
        if n < min_len:
            continue
        if where == "first":
            p = 1
        elif where == "last":
            p = len(word)
        else:
            p = len(word) // 2 + 1
        while word[p - 1] == " ":
            p += 1
        if p not in pos:
            pos.append(p)
    return sorted(pos)


# Board cells: a 3 x 3 grid of 360 px cells; the character takes a bottom corner.
CELLS = {"TL": (180, 180), "TC": (540, 180), "TR": (900, 180),
         "ML": (180, 540), "MC": (540, 540), "MR": (900, 540),
         "BC": (540, 900), "BR": (900, 900)}
CELL_SETS = {
    3: ["TL", "MR", "BC"],
    4: ["TL", "TR", "MC", "BR"],
    5: ["TL", "TR", "MC", "BC", "BR"],
    6: ["TL", "TC", "TR", "ML", "MR", "BR"],
    7: ["TL", "TC", "TR", "ML", "MC", "MR", "BR"],
    8: ["TL", "TC", "TR", "ML", "MC", "MR", "BC", "BR"],
}


# Where each background's rows of objects stand: the y (board pixels, down) of
# the shelf, counter or ground line under the top, middle and bottom rows;
# None lets the row float (sky, space, water).
BASELINES = {
    "kitchen": (302, 652, 1040), "classroom": (288, 652, 1040), "livingroom": (290, 668, 1040),
    "bathroom": (292, 652, 1040), "farm": (None, 668, 1040), "beach": (None, 668, 1040),
    "garden": (None, 668, 1040), "street": (None, 664, 1040), "forest": (None, 668, 1040),
    "market": (None, 668, 1040), "stage": (None, 652, 1040), "savanna": (None, 668, 1040),
    "snow": (None, 668, 1040), "workshop": (None, 652, 1040), "bedroom": (None, 668, 1040),
    "sea": (None, None, 1040), "space": (None, None, None),
}
ROW_OF = {180: 0, 540: 1, 900: 2}
# The drawn sticker (emoji plus border) ends this far down its 256 px canvas.
STICKER_BOTTOM = 235 / 256


def jitter(key, span):
    h = hashlib.sha256(key.encode()).digest()
    return (h[0] / 255.0 * 2 - 1) * span, (h[1] / 255.0 * 2 - 1) * span


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return s if s else "0"


def main():
    words = {r[0]: r for r in read_rows("words.tsv")}
    champs = read_rows("champions.tsv")
    chars = {r[0]: r[1] for r in read_rows("characters.tsv")}
    levels = read_rows("levels.txt", "|")

    word_level = {}
    object_rows = [["id", "kind", "word", "width", "height", "tutorial_x", "tutorial_y"]]
    bgs, used_chars = [], []
    summary = [["level", "background", "character", "objects", "words_en", "longest_word",
                "decoys", "given_letters", "scale", "predecessor_links"]]

    for lv in levels:
        n, bg, ch, corner, objs = int(lv[0]), lv[1], lv[2], lv[3], lv[4].split()
        scale = object_scale(n)
        parsed = []
        for tok in objs:
            oid, _, preds = tok.partition("<")
            assert oid in words, f"level {n}: unknown word {oid}"
            assert oid not in word_level, f"{oid} used in levels {word_level[oid]} and {n}"
            word_level[oid] = n
            parsed.append((oid, [p for p in preds.split("+") if p]))
        cells = CELL_SETS[len(parsed)]
        if corner == "R":
            mirror = {"L": "R", "R": "L", "C": "C"}
            cells = [c[0] + mirror[c[1]] for c in cells]
        centres = dict(CELLS, BL=(180, 900))
        # Sky objects take the highest free cells, the rest fill the others in order.
        order = sorted(range(len(parsed)), key=lambda i: words[parsed[i][0]][2] != "sky")
        by_height = sorted(cells, key=lambda c: (centres[c][1], centres[c][0]))
        cell_of = dict(zip(order, by_height))
        # A ground object dealt a top cell steps down its column when that cell
        # is free: onto the ground under a sky, off the shelf for furniture.
        for i in order:
            zone, c = words[parsed[i][0]][2], cell_of[i]
            floating_top = BASELINES[bg][0] is None
            if c[0] != "T" or zone == "sky" or (zone != "floor" and not floating_top):
                continue
            taken = set(cell_of.values()) | {"B" + ("L" if corner == "L" else "R")}
            for down in ("M" + c[1], "B" + c[1]):
                if down not in taken:
                    cell_of[i] = down
                    break
        place = {i: centres[c] for i, c in cell_of.items()}

        rows = [["id", "x", "y", "z", "scale", "predecessors", "helpers"]]
        bg_id = "bg_" + bg
        rows.append([bg_id, 0, 0, 0, 1, "", ""])
        if bg_id not in bgs:
            bgs.append(bg_id)
            object_rows.append([bg_id, "background", "", BOARD, BOARD, 0, 0])
        if ch != "-":
            cid = "char_" + ch
            assert ch in chars, ch
            cx = 10 if corner == "L" else BOARD - CHAR - 10
            rows.append([cid, cx, BOARD - CHAR - 10, 1, 1, "", ""])
            if cid not in used_chars:
                used_chars.append(cid)
                object_rows.append([cid, "character", "", CHAR, CHAR, 0, 0])
        size = OBJ * scale
        given = 0
        for i, (oid, preds) in enumerate(parsed):
            cx, cy = place[i]
            dx, dy = jitter(f"{n}/{oid}", 28)
            base = BASELINES[bg][ROW_OF[cy]]
            if base is None:
                top = cy + dy - size / 2
            else:
                top = base - STICKER_BOTTOM * size + dy / 7
            # The picture scales about its bottom-left pivot, so the table's y
            # (the unscaled top edge) sits OBJ * (1 - scale) above the drawn top.
            top = min(max(top, OBJ - size), BOARD - size)
            x, y = cx + dx - size / 2, top + size - OBJ
            groups = []
            for lang, word in zip(LANGS, words[oid][3:9]):
                pos = helper_positions(n, word)
                given += len(pos)
                if pos:
                    groups.append(",".join([lang] + [str(p) for p in pos]))
            rows.append([oid, fmt(x), fmt(y), 2, fmt(scale), ",".join(preds), "_".join(groups)])
            # The tutorial arrow points at the top centre of the drawn emoji.
            object_rows.append([oid, "object", oid, OBJ, OBJ,
                                fmt(OBJ / 200 * scale), fmt(228 / 100 * scale)])
        for path in (os.path.join(SOURCE, f"level_{n}.csv"), os.path.join(LEVELS_OUT, f"level_{n}.csv")):
            write_csv(path, rows)
        with open(os.path.join(LEVELS_OUT, f"level_{n}.csv"), encoding="utf-8") as f:
            table = f.read()
        level = {
            "levelParams": [],
            "levelObjectives": [],
            "boards": [{
                "boardType": "square", "realWidth": 1, "realHeight": 1,
                "visibleWidth": 1, "visibleHeight": 1, "visibleOriginX": 0, "visibleOriginY": 0,
                "boardObjects": [[table]], "disabledCells": [[None]],
            }],
            "levelNumber": n,
            "editorCurrBoard": 0,
        }
        with open(os.path.join(LEVELS_OUT, f"level_{n}.json"), "w", encoding="utf-8") as f:
            json.dump(level, f, ensure_ascii=False, indent=4)
            f.write("\n")
        summary.append([n, bg, ch, len(parsed), " ".join(words[o][3] for o, _ in parsed),
                        max(letters(w) for o, _ in parsed for w in words[o][3:9]),
                        extra_letters(n), given, fmt(scale),
                        " ".join(f"{o}<{'+'.join(p)}" for o, p in parsed if p)])

    unused = sorted(set(words) - set(word_level))
    assert not unused, f"words in no level: {unused}"

    word_rows = [["id"] + LANGS + ["extra_letters"]]
    for oid, r in words.items():
        word_rows.append([oid] + r[3:9] + [extra_letters(word_level[oid])])
    write_csv(os.path.join(DATA, "object.csv"), object_rows)
    write_csv(os.path.join(DATA, "word.csv"), word_rows)

    champ_rows = [["#", "id", "color", "extra_letters"] + LANGS]
    for i, r in enumerate(champs, 1):
        assert r[0] not in words, f"champions word {r[0]} is also a level word"
        champ_rows.append([i, r[0], r[2], CHAMPION_DECOYS] + r[3:9])
    write_csv(os.path.join(DATA, "champions_league.csv"), champ_rows)

    write_csv(os.path.join(DATA, "dictionary.csv"), dictionary_rows())

    kb = [["keys", "rows", "keys_per_row"]]
    for k in KEYBOARD_LENGTHS:
        nrows = math.ceil(k / MAX_KEYS_PER_ROW)
        kb.append([k, nrows, math.ceil(k / nrows)])
    write_csv(os.path.join(DATA, "keyboard_layouts.csv"), kb)

    write_csv(os.path.join(HERE, "levels_summary.csv"), summary)
    print(f"{len(levels)} levels, {len(words)} level words, {len(champs)} champions words")


def dictionary_rows():
    cols = {}
    for lang in LANGS:
        cols[lang] = [(t[0], int(t[1:])) for t in FREQ[lang].split()]
        assert len({l for l, _ in cols[lang]}) == len(cols[lang]), lang
    depth = max(len(v) for v in cols.values())
    # Every row needs a letter for every language: shorter alphabets are padded
    # with their most frequent letter at weight 0, which the draw never picks.
    for lang, v in cols.items():
        top = max(v, key=lambda t: t[1])[0]
        v += [(top, 0)] * (depth - len(v))
    head0, head1 = [], []
    for lang in LANGS:
        head0 += [lang, lang.lower() + "_weight"]
        head1 += ["letter", "weight"]
    rows = [head0, head1]
    for i in range(depth):
        row = []
        for lang in LANGS:
            row += [cols[lang][i][0], cols[lang][i][1]]
        rows.append(row)
    return rows


if __name__ == "__main__":
    main()
