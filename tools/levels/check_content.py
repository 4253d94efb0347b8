#!/usr/bin/env python3
"""Checks the game's content the way the game will read it.

Reads every CSV with the game's CSV dialect, then checks words, pictures,
keyboards, levels, translations and parameter files against each other.
Prints one line per problem and exits 1 when there is any.
  python3 tools/levels/check_content.py            check the repository
  python3 tools/levels/check_content.py --selftest  check the CSV reader itself
"""
import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SA = os.path.join(REPO, "assets", "StreamingAssets")
RES = os.path.join(REPO, "assets", "Resources")
LANGS = ["EN", "ES", "FR", "DE", "IT", "PT"]
LANG_NAMES = ["English", "Spanish", "French", "German", "Italian", "Portuguese"]
BOARD = 1080
MIN_TAP = 180            # smallest object side on the board, in board pixels
MAX_WORD = 14            # slot row length the HUD must offer

problems = []


def bad(where, what):
    problems.append(f"{where}: {what}")


def parse_csv(text, sep=","):
    """The game's CSV reader, step by step as the game does it."""
    rows, row, cur, quoted, i = [], [], "", False, 0
    while i < len(text):
        c = text[i]
        if not quoted:
            if c in "\r\n":
                if cur:
                    row.append(cur)
                if row:
                    rows.append(row)
                row, cur = [], ""
            elif c == sep:
                row.append(cur)
                cur = ""
            elif c == '"':
                quoted = True
            else:
                cur += c
        else:
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if c == "\\" and nxt == '"' or c == '"' and nxt == '"':
                cur += '"'
                i += 1
            elif c == "\\" and nxt == "n":
                cur += "\n"
                i += 1
            elif c == '"':
                quoted = False
                row.append(cur)
                cur = ""
                if nxt == sep:
                    i += 1
            else:
                cur += c
        i += 1
    if cur:
        row.append(cur)
    if row:
        rows.append(row)
    return rows


SELFTEST = [
    # (text, expected rows)
    ('a,b\n', [["a", "b"]]),
    ('a,b,\n', [["a", "b"]]),                   # an unquoted empty last cell is dropped
    ('a,b,""\n', [["a", "b", ""]]),             # a quoted one is kept
    ('a,,b\r\n\r\n', [["a", "", "b"]]),         # CR LF ends one row, blank lines give none
    ('"x,y",z\n', [["x,y", "z"]]),
    ('"say ""hi""","\\"q\\""\n', [['say "hi"', '"q"']]),
    ('"two\\nlines","real\nbreak"\n', [["two\nlines", "real\nbreak"]]),
    (' a , b ', [[" a ", " b "]]),              # spaces stay
]


def selftest():
    failed = 0
    for text, want in SELFTEST:
        got = parse_csv(text)
        if got != want:
            failed += 1
            print(f"CSV reader: {text!r} gave {got!r}, want {want!r}")
    print(f"{len(SELFTEST) - failed} passed, {failed} failed")
    return failed == 0


def read(rel):
    path = os.path.join(SA, rel)
    if not os.path.exists(path):
        bad(rel, "missing")
        return None
    with open(path, encoding="utf-8") as f:
        return f.read()


def csv_file(rel, width=None):
    text = read(rel)
    if text is None:
        return []
    rows = parse_csv(text)
    if not rows:
        bad(rel, "no rows")
    if width:
        for n, r in enumerate(rows):
            if len(r) != width:
                bad(rel, f"row {n} has {len(r)} cells, want {width}: {r[:3]}")
    return rows


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def picture(folder, pid, size=None):
    path = os.path.join(RES, folder, pid + ".png")
    if not os.path.exists(path):
        bad("pictures", f"missing {folder}/{pid}.png")
        return
    got = png_size(path)
    if got is None:
        bad("pictures", f"{folder}/{pid}.png is not a PNG")
    elif size and got != size:
        bad("pictures", f"{folder}/{pid}.png is {got}, want {size}")


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def check_dictionary():
    rows = csv_file("Data/dictionary.csv", 12)
    letters = {}
    if len(rows) < 3:
        return letters
    head = [c.upper() for c in rows[0]]
    for lang in LANGS:
        if lang not in head:
            bad("Data/dictionary.csv", f"no column for {lang}")
            continue
        col = len(head) - 1 - head[::-1].index(lang)
        letters[lang] = set()
        total = 0
        for r in rows[2:]:
            letter, weight = r[col], r[col + 1]
            if len(letter) != 1 or letter != letter.upper():
                bad("Data/dictionary.csv", f"{lang}: letter {letter!r} is not one capital")
            if not weight.isdigit():
                bad("Data/dictionary.csv", f"{lang}: weight {weight!r} of {letter} is not a whole number")
            else:
                total += int(weight)
            letters[lang].add(letter)
        if total <= 0:
            bad("Data/dictionary.csv", f"{lang}: weights add up to nothing")
    return letters


def check_keyboards():
    rows = csv_file("Data/keyboard_layouts.csv", 3)
    lengths = {}
    for r in rows[1:]:
        if not (r[0].isdigit() and r[2].isdigit()):
            bad("Data/keyboard_layouts.csv", f"row {r} is not numbers")
            continue
        k, per = int(r[0]), int(r[2])
        lengths[k] = per
        if not 1 <= per <= 8:
            bad("Data/keyboard_layouts.csv", f"{k} keys with {per} keys per row")
    return lengths


def check_word(where, lang, word, letters):
    if not word:
        bad(where, f"{lang} word is empty")
        return
    if word != word.upper() or "ß" in word:
        bad(where, f"{lang} word {word!r} is not in capitals")
    if word != word.strip() or "  " in word:
        bad(where, f"{lang} word {word!r} has stray spaces")
    if len(word) > MAX_WORD:
        bad(where, f"{lang} word {word!r} is longer than {MAX_WORD}")
    for ch in word.replace(" ", ""):
        if lang in letters and ch not in letters[lang]:
            bad(where, f"{lang} word {word!r}: letter {ch!r} is not in the {lang} alphabet")


def check_words(letters, lengths):
    rows = csv_file("Data/word.csv", 8)
    words = {}
    if not rows:
        return words
    head = [c.upper() for c in rows[0]]
    if head != ["ID"] + LANGS + ["EXTRA_LETTERS"]:
        bad("Data/word.csv", f"header {rows[0]}")
    for r in rows[1:]:
        wid = r[0]
        if wid in words:
            bad("Data/word.csv", f"word id {wid} twice")
        if not r[7].lstrip("-").isdigit():
            bad("Data/word.csv", f"{wid}: extra_letters {r[7]!r}")
            continue
        extra = int(r[7])
        words[wid] = dict(zip(LANGS, r[1:7]))
        for lang, w in words[wid].items():
            check_word(f"word {wid}", lang, w, letters)
            keys = len(w.replace(" ", "")) + max(extra, 0)
            if keys not in lengths:
                bad(f"word {wid}", f"{lang} keyboard of {keys} keys has no layout row")
    return words


def check_objects(words):
    rows = csv_file("Data/object.csv", 7)
    objects = {}
    for r in rows[1:]:
        oid, kind = r[0], r[1]
        if oid in objects:
            bad("Data/object.csv", f"object {oid} twice (only the first row counts)")
            continue
        w, h = number(r[3]), number(r[4])
        tx, ty = number(r[5]), number(r[6])
        if None in (w, h, tx, ty):
            bad("Data/object.csv", f"{oid}: size or tutorial position is not a number")
            continue
        objects[oid] = {"kind": kind, "word": r[2], "w": w, "h": h}
        size = (int(w), int(h))
        if kind == "object":
            if r[2] not in words:
                bad("Data/object.csv", f"{oid}: word {r[2]!r} is not in word.csv")
            for folder in ("Objects", "Locked Objects", "Selected Objects", "Backlight Objects"):
                picture(folder, oid, size)
            if not (0 < tx < w / 100 and 0 < ty < h / 100 + 0.5):
                bad("Data/object.csv", f"{oid}: tutorial point ({tx}, {ty}) is off the picture")
        elif kind == "background":
            picture("Backgrounds", oid, size)
        elif kind == "character":
            picture("Characters", oid, size)
        else:
            bad("Data/object.csv", f"{oid}: unknown kind {kind!r}")
    return objects


def has_cycle(preds):
    state = {}

    def visit(n):
        if state.get(n) == 1:
            return True
        if state.get(n) == 2:
            return False
        state[n] = 1
        if any(visit(p) for p in preds.get(n, [])):
            return True
        state[n] = 2
        return False

    return any(visit(n) for n in preds)


def boxes_overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_level(n, objects, words):
    where = f"level {n}"
    text = read(f"Vantor/Levels/level_{n}.json")
    if text is None:
        return None
    try:
        level = json.loads(text)
        table = level["boards"][0]["boardObjects"][0][0]
    except (ValueError, KeyError, IndexError, TypeError) as e:
        bad(where, f"level file does not hold a board table: {e}")
        return None
    if level.get("levelNumber") != n:
        bad(where, f"levelNumber is {level.get('levelNumber')}")
    source = os.path.join(HERE, "source", f"level_{n}.csv")
    if os.path.exists(source):
        with open(source, encoding="utf-8") as f:
            if f.read() != table:
                bad(where, "tools/levels/source table differs from the level file")
    else:
        bad(where, "no scene table in tools/levels/source")
    if read(f"Vantor/Levels/level_{n}.csv") != table:
        bad(where, "Vantor/Levels csv differs from the level file")
    rows = parse_csv(table)
    ids, preds, boxes, word_objs = set(), {}, {}, []
    for r in rows[1:]:
        if len(r) < 7:
            bad(where, f"row {r} has {len(r)} cells, want 7")
            continue
        oid = r[0]
        if oid in ids:
            bad(where, f"{oid} twice")
        ids.add(oid)
        if oid not in objects:
            bad(where, f"{oid} is not in object.csv")
            continue
        x, y, s = number(r[1]), number(r[2]), number(r[4])
        if None in (x, y, s) or number(r[3]) is None:
            bad(where, f"{oid}: position, depth or scale is not a number")
            continue
        o = objects[oid]
        # Drawn box in board pixels (y down): pictures scale about their bottom-left pivot.
        box = (x, y + o["h"] * (1 - s), x + o["w"] * s, y + o["h"])
        if box[0] < 0 or box[1] < 0 or box[2] > BOARD or box[3] > BOARD:
            bad(where, f"{oid} reaches outside the board: {box}")
        if o["kind"] == "object":
            word_objs.append(oid)
            preds[oid] = [p for p in r[5].split(",") if p]
            if min(box[2] - box[0], box[3] - box[1]) < MIN_TAP:
                bad(where, f"{oid} is too small to tap ({(box[2] - box[0]):.0f} px)")
            check_helpers(where, oid, r[6], words.get(o["word"], {}))
        if o["kind"] in ("object", "character"):
            boxes[oid] = box
    for oid, ps in preds.items():
        for p in ps:
            if p not in preds:
                bad(where, f"{oid} waits for {p!r}, which is no word object of this level")
    if has_cycle(preds):
        bad(where, "predecessors form a cycle")
    if not any(not ps for ps in preds.values()):
        bad(where, "no object is available at the start")
    names = list(boxes)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if boxes_overlap(boxes[a], boxes[b]):
                bad(where, f"{a} and {b} overlap")
    if not 3 <= len(word_objs) <= 8:
        bad(where, f"{len(word_objs)} word objects, want 3 to 8")
    return word_objs


def check_helpers(where, oid, helpers, word):
    if not helpers:
        return
    for group in helpers.split("_"):
        parts = group.split(",")
        lang = parts[0].upper()
        if lang not in LANGS or len(parts) < 2:
            bad(where, f"{oid}: helper group {group!r}")
            continue
        w = word.get(lang, "")
        for p in parts[1:]:
            if not p.isdigit() or not 1 <= int(p) <= len(w):
                bad(where, f"{oid}: helper position {p} outside {lang} word {w!r}")
            elif w[int(p) - 1] == " ":
                bad(where, f"{oid}: helper position {p} is a space in {w!r}")


def check_levels(objects, words, max_levels):
    seen = {}
    for n in range(1, max_levels + 1):
        objs = check_level(n, objects, words)
        for oid in objs or []:
            seen.setdefault(oid, []).append(n)
    first = check_level_one(objects, words)
    for oid, levels in seen.items():
        if len(levels) > 1:
            bad("levels", f"{oid} appears in levels {levels}")
    for oid, o in objects.items():
        if o["kind"] == "object" and oid not in seen:
            bad("levels", f"object {oid} is in no level")
    return first


def check_level_one(objects, words):
    text = read("Vantor/Levels/level_1.json")
    if not text:
        return
    rows = parse_csv(json.loads(text)["boards"][0]["boardObjects"][0][0])
    objs = [r[0] for r in rows[1:] if objects.get(r[0], {}).get("kind") == "object"]
    if len(objs) != 3:
        bad("level 1", f"the tutorial has {len(objs)} objects, want 3")
    for oid in objs:
        for lang, w in words.get(objects[oid]["word"], {}).items():
            if len(w) > 5:
                bad("level 1", f"{oid}: {lang} word {w!r} is long for the tutorial")


def check_champions(letters, lengths):
    rows = csv_file("Data/champions_league.csv", 10)
    if not rows:
        return
    head = [c.upper() for c in rows[0][4:]]
    if head != LANGS:
        bad("Data/champions_league.csv", f"language header {rows[0][4:]}")
    ids = set()
    for r in rows[1:]:
        cid = r[1]
        if cid in ids:
            bad("Data/champions_league.csv", f"{cid} twice")
        ids.add(cid)
        if not re.fullmatch(r"[0-9A-Fa-f]{6}", r[2]):
            bad("Data/champions_league.csv", f"{cid}: colour {r[2]!r}")
        if not r[3].isdigit():
            bad("Data/champions_league.csv", f"{cid}: decoys {r[3]!r}")
            continue
        for lang, w in zip(LANGS, r[4:]):
            check_word(f"champions {cid}", lang, w, letters)
            if len(w.replace(" ", "")) + int(r[3]) not in lengths:
                bad(f"champions {cid}", f"{lang} keyboard has no layout row")
        for folder in ("Champions Object", "Champions Selected Objects", "Champions Backlight Objects"):
            picture(folder, cid, (1020, 1020))
    if len(rows) - 1 < 60:
        bad("Data/champions_league.csv", f"{len(rows) - 1} words, want at least 60")


REMOTE_FILES = [
    "currencies_params", "items_params", "levels_params", "languages_params", "rewarded_videos_params",
    "ads_params", "lives_params", "rate_us_params", "iap_params", "daily_rewards_params",
    "ladder_rewards_params", "level_objectives_params", "free_coins", "game_screen_params",
    "levels_screen_params", "settings_screen_params", "shop_screen_params", "daily_reward_popup_params",
    "level_complete_popup_params", "level_start_popup_params", "no_more_lives_popup_params",
    "purchase_coins_popup_params", "revive_popup_params"]
LOCAL_FILES = ["template", "ftue_params", "objectives_popup_param", "quit_level_popup_params"]
DEBUG_COPIES = {"currencies_params": "Currencies", "items_params": "Items", "levels_params": "Levels",
                "languages_params": "Languages", "rewarded_videos_params": "Rewarded Videos",
                "ads_params": "Ads", "lives_params": "Lives", "rate_us_params": "RateUs"}


def check_params():
    p = {}
    for name in REMOTE_FILES + LOCAL_FILES:
        text = read(f"Vantor/{name}.json")
        if text is None:
            continue
        try:
            p[name] = json.loads(text)
        except ValueError as e:
            bad(f"Vantor/{name}.json", f"not JSON: {e}")
    for name, folder in DEBUG_COPIES.items():
        if read(f"Vantor/{folder}/{name}.json") != read(f"Vantor/{name}.json"):
            bad(f"Vantor/{folder}/{name}.json", "differs from the default copy")
    for rel, want in (("Vantor/graphicStyle.json", "Papercut"), ("Firebase/environment.json", "development")):
        if read(rel) != want:
            bad(rel, f"should hold exactly {want!r}")
    if len(p) < len(REMOTE_FILES + LOCAL_FILES):
        return p

    icon = lambda where, path: None if os.path.exists(os.path.join(RES, path + ".png")) else \
        bad(where, f"icon {path} has no picture")
    currencies = {c["id"] for c in p["currencies_params"]["defaultParams"]}
    for c in p["currencies_params"]["defaultParams"]:
        icon("currencies", c["icon"])
        icon("currencies", c["shopScreenIcon"])
    items = {i["id"] for i in p["items_params"]["items"]}
    for i in p["items_params"]["items"]:
        for k in ("icon", "shopScreenIcon", "purchasePopupIcon"):
            icon("items", i[k])
        if i["type"] not in p["items_params"]["itemTypes"]:
            bad("items", f"{i['id']}: type {i['type']}")

    def reward(where, kind, rid, item_kind=1, extra_kinds=()):
        if kind == 0 and rid not in currencies:
            bad(where, f"currency {rid!r} unknown")
        elif kind == item_kind and rid not in items:
            bad(where, f"item {rid!r} unknown")
        elif kind not in (0, item_kind) + tuple(extra_kinds):
            bad(where, f"reward type {kind}")

    lv = p["levels_params"]
    if lv["maxLevels"] != 40 or len(lv["levels"]) != lv["maxLevels"]:
        bad("levels_params", f"maxLevels {lv['maxLevels']} with {len(lv['levels'])} level entries")
    for n, level in enumerate(lv["levels"], 1):
        sets = [s for s in level["rewardSets"] if s["condition"]["type"] == 0]
        if not sets or not sets[0]["rewards"]:
            bad("levels_params", f"level {n} has no None reward set with a reward")
        for s in level["rewardSets"]:
            for r in s["rewards"]:
                reward(f"levels_params level {n}", r["type"], r["id"])
    for s in lv["starSpriteParams"]:
        icon("levels_params", s["lockedSprite"])
        icon("levels_params", s["unlockedSprite"])

    videos = {v["id"] for v in p["rewarded_videos_params"]["rewardedVideos"]}
    for v in p["rewarded_videos_params"]["rewardedVideos"]:
        for r in v["rewards"]:
            reward(f"rewarded video {v['id']}", r["type"], r["id"], extra_kinds=(2,))
    used_videos = {"hint", p["free_coins"]["rewardedVideoId"], p["revive_popup_params"]["rewardedVideoId"],
                   p["no_more_lives_popup_params"]["rewardedVideoId"],
                   p["level_start_popup_params"]["rewardedVideoId"],
                   p["level_complete_popup_params"]["rewardedVideoId"],
                   p["daily_reward_popup_params"]["rewardedVideoId"]}
    used_videos |= {s["rewardedVideoId"] for s in p["ladder_rewards_params"]["ladders"]}
    for v in sorted(used_videos - videos):
        bad("rewarded_videos_params", f"placement {v!r} is used but not configured")

    ads = p["ads_params"]
    inter = {i["id"] for i in ads["interstitialParams"]}
    banners = {b["id"] for b in ads["bannerParams"]}
    if p["game_screen_params"]["interstitialId"] not in inter:
        bad("game_screen_params", "interstitialId is not an interstitial placement")
    if p["levels_screen_params"]["bannerId"] not in banners:
        bad("levels_screen_params", "bannerId is not a banner placement")

    iaps = {e["iapId"]: e for e in p["iap_params"]["inAppPurchases"]}
    for e in iaps.values():
        icon("iap_params", e["icon"])
        if not e["products"]:
            bad("iap_params", f"{e['iapId']} pays nothing")
        for pr in e["products"]:
            reward(f"iap {e['iapId']}", pr["productType"], pr["productId"])
    if iaps.get(ads["noAdsIAP"], {}).get("iapType") != 1:
        bad("ads_params", "noAdsIAP is not a non-consumable product")
    for row in p["shop_screen_params"]["rows"]:
        for c in row["iapItems"]:
            if c["iapId"] not in iaps:
                bad("shop_screen_params", f"{c['iapId']} is not in iap_params")
    for k in ("iapId1", "iapId2", "iapId3", "iapId4"):
        if p["purchase_coins_popup_params"].get(k) not in iaps:
            bad("purchase_coins_popup_params", f"{k} is not in iap_params")

    for n, d in enumerate(p["daily_rewards_params"]["days"], 1):
        if not 1 <= len(d["rewards"]) <= 3:
            bad("daily_rewards_params", f"day {n} has {len(d['rewards'])} rewards (cards hold 1 to 3)")
        for r in d["rewards"]:
            reward(f"daily day {n}", r["rewardType"], r["rewardId"])
    if len(p["daily_rewards_params"]["days"]) != 7:
        bad("daily_rewards_params", "want a 7-day calendar")
    for n, s in enumerate(p["ladder_rewards_params"]["ladders"], 1):
        for r in s["rewards"]:
            reward(f"ladder step {n}", r["rewardType"], r["rewardId"], extra_kinds=(2,))
    for k in ("currencyId",):
        for f in ("no_more_lives_popup_params", "revive_popup_params"):
            if p[f][k] not in currencies:
                bad(f, f"{k} {p[f][k]!r} unknown")
    lives = p["lives_params"]
    if not (lives["initialLives"] == lives["maxNormalLives"] == 5 and 20 <= lives["livesRefreshTimeInMinutes"] <= 30):
        bad("lives_params", "want 5 lives and 20 to 30 minutes per life")
    odds = [p["level_complete_popup_params"][f"roulette{i}RewardOddsFactor"] for i in range(1, 9)]
    if sum(odds) <= 0:
        bad("level_complete_popup_params", "the wheel has no odds")
    t = p["template"]
    if len(t["activeModules"]) != 18:
        bad("template", "activeModules must have one entry per module kind (18)")
    langs = p["languages_params"]
    if sorted(langs["availableLanguages"]) != list(range(6)):
        bad("languages_params", "all six languages should be offered")
    return p


REQUIRED_TEXTS = {
    "loading_screen": ["screen.loading"] + [f"loadingtext.{i}" for i in range(1, 9)],
    "main_screen": ["levelstartpopup.title", "eventcard.dailyreward", "eventcard.freecoins",
                    "eventcard.ladderreward", "dailyrewardpopup.daycard", "ladderrewardpopup.step",
                    "livesbar.full", "nextbutton.text", "backbutton.text"],
    "game_screen": ["gamescreen.title", "championgamescreen.title", "levelcompletepopup.level",
                    "levelcompletepopup.message", "levelcompletepopup.nostarsmessage",
                    "levelcompletepopup.onestarmessage", "levelcompletepopup.twostarsmessage",
                    "levelcompletepopup.threestarsmessage", "levelfailedpopup.title",
                    "levelfailedpopup.betterluck", "levelfailedpopup.retrybutton",
                    "levelfailedpopup.continuebutton", "pausepopup.musicon", "pausepopup.musicoff",
                    "pausepopup.soundon", "pausepopup.soundoff", "objectivespopup.title"],
    "terms_and_conditions": ["popup.terms"],
}
FORMATTED = {"levelstartpopup.title", "dailyrewardpopup.daycard", "ladderrewardpopup.step", "gamescreen.title",
             "championgamescreen.title", "levelcompletepopup.level", "levelfailedpopup.title"}


def check_texts(params):
    files = list(params.get("languages_params", {}).get("translationFiles", [])) + ["loading_screen"]
    for name, codes in REQUIRED_TEXTS.items():
        if name not in files:
            bad("languages_params", f"translation file {name} is not listed")
    items = [i["id"] for i in params.get("items_params", {}).get("items", [])]
    need = dict(REQUIRED_TEXTS, items=[f"item.{i}" for i in items])
    cards = [c["cardTitleId"] for r in params.get("shop_screen_params", {}).get("rows", [])
             for c in r["iapItems"] if c["cardTitleId"]]
    need["shop_screen"] = cards
    for name in files:
        rel = f"Vantor/Languages/{name}.csv"
        rows = csv_file(rel, 7)
        if not rows:
            continue
        head = [c.strip().replace('"', "") for c in rows[0]]
        if head[1:] != LANG_NAMES:
            bad(rel, f"header {rows[0]}")
        codes = {}
        for r in rows[1:]:
            if r[0] in codes:
                bad(rel, f"text code {r[0]} twice (the game stops reading the file there)")
            codes[r[0]] = r
            holes = [set(re.findall(r"\{\d\}", t)) for t in r[1:]]
            if any(h != holes[0] for h in holes):
                bad(rel, f"{r[0]}: placeholders differ between languages")
            if r[0] in FORMATTED and "{0}" not in r[1]:
                bad(rel, f"{r[0]}: needs {{0}}")
            for lang, t in zip(LANG_NAMES, r[1:]):
                if not t.strip():
                    bad(rel, f"{r[0]}: no {lang} text")
                if t != t.strip():
                    bad(rel, f"{r[0]}: {lang} text has stray spaces")
        for code in need.get(name, []):
            if code not in codes:
                bad(rel, f"missing text code {code}")


def run_checks(streaming=None, resources=None):
    """Checks the content under these folders; returns the problems found."""
    global SA, RES
    SA, RES = streaming or SA, resources or RES
    del problems[:]
    letters = check_dictionary()
    lengths = check_keyboards()
    words = check_words(letters, lengths)
    objects = check_objects(words)
    params = check_params()
    max_levels = params.get("levels_params", {}).get("maxLevels", 40)
    check_levels(objects, words, max_levels)
    check_champions(letters, lengths)
    check_texts(params)
    return list(problems)


def main():
    if "--selftest" in sys.argv:
        sys.exit(0 if selftest() else 1)
    if not selftest():
        sys.exit(1)
    run_checks()
    for line in problems:
        print(line)
    print(f"content: {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
