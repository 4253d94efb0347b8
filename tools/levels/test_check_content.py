#!/usr/bin/env python3
"""The content check must catch the faults that would break a level in play.

Each case copies the read-only asset folder, spoils one thing the way a bad
edit would, and expects the check to name it.
  python3 -m unittest tools/levels/test_check_content.py
"""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_content  # noqa: E402

SA = check_content.SA
RES = check_content.RES


def edit(rel, old, new):
    def apply(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        assert old in text, (rel, old)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))
    return apply


def edit_level(n, old, new):
    """Changes the scene table inside the level file and its csv copy alike."""
    def apply(root):
        edit(f"Vantor/Levels/level_{n}.csv", old, new)(root)
        path = os.path.join(root, f"Vantor/Levels/level_{n}.json")
        with open(path, encoding="utf-8") as f:
            level = json.load(f)
        table = level["boards"][0]["boardObjects"][0][0]
        assert old in table
        level["boards"][0]["boardObjects"][0][0] = table.replace(old, new, 1)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(level, f, ensure_ascii=False, indent=4)
    return apply


def edit_json(rel, change):
    def apply(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            record = json.load(f)
        change(record)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(record, f, indent=4)
    return apply


CASES = [
    # (what goes wrong, how the content is spoilt, what the check must say)
    ("a language left empty", edit("Data/word.csv", '"SCHWEIN"', '""'), "DE word is empty"),
    ("a word not in capitals", edit("Data/word.csv", '"CERDO"', '"Cerdo"'), "not in capitals"),
    ("a letter outside the language", edit("Data/word.csv", '"SCHWEIN"', '"SCHWEÑN"'), "not in the DE alphabet"),
    ("a sharp s that has no capital key", edit("Data/word.csv", '"BÄR"', '"BÄß"'), "not in capitals"),
    ("a keyboard length without layout", edit("Data/keyboard_layouts.csv", '"12","2","6"\n', ""),
     "keyboard of 12 keys has no layout row"),
    ("an unquoted empty last cell drops a column", edit_level(5, '"",""\n', '"",\n'), "has 6 cells, want 7"),
    ("a dependency cycle", edit_level(5, '"1","","EN,1_ES,1', '"1","car","EN,1_ES,1'), "cycle"),
    ("an object off the board", edit_level(1, '"milk","', '"milk","900'), "reaches outside the board"),
    ("two objects on top of each other", edit_level(1, '"egg","393', '"egg","60'), "overlap"),
    ("an object missing from the object table", edit_level(1, '"egg"', '"eggs"'), "not in object.csv"),
    ("a given letter beyond the word", edit_level(2, 'DE,1', 'DE,40'), "helper position 40"),
    ("a predecessor that is not on the board", edit_level(4, '"rose"', '"roses"'), "waits for 'rose'"),
    ("a text code repeated", edit("Vantor/Languages/game_screen.csv", '"gamescreen.hint"', '"gamescreen.tap"'),
     "gamescreen.tap twice"),
    ("a placeholder lost in one language", edit("Vantor/Languages/main_screen.csv", '"Tag {0}"', '"Tag"'),
     "placeholders differ"),
    ("a text the screens read is missing", edit("Vantor/Languages/main_screen.csv", '"livesbar.full"', '"livesbar.ful"'),
     "missing text code livesbar.full"),
    ("the map shorter than the level list", edit_json("Vantor/levels_params.json", lambda r: r.update(maxLevels=39)),
     "maxLevels 39"),
    ("a level that pays nothing", edit_json("Vantor/levels_params.json",
                                            lambda r: r["levels"][6]["rewardSets"][0]["condition"].update(type=1)),
     "level 7 has no None reward set"),
    ("a shop card for an unknown product", edit_json("Vantor/shop_screen_params.json",
                                                     lambda r: r["rows"][1]["iapItems"][0].update(iapId="coins_x")),
     "coins_x is not in iap_params"),
    ("a video placement nobody configured", edit_json("Vantor/free_coins.json",
                                                      lambda r: r.update(rewardedVideoId="free_coinz")),
     "placement 'free_coinz'"),
    ("a debug copy that drifted", edit_json("Vantor/Lives/lives_params.json", lambda r: r.update(initialLives=4)),
     "differs from the default copy"),
    ("a style file with a newline", edit("Vantor/graphicStyle.json", "Papercut", "Papercut\n"), "exactly 'Papercut'"),
]


class ContentCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.root = os.path.join(self.tmp, "StreamingAssets")
        shutil.copytree(SA, self.root)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_shipped_content_is_clean(self):
        self.assertEqual(check_content.run_checks(self.root, RES), [])

    def test_faults_are_named(self):
        for what, spoil, expected in CASES:
            with self.subTest(what):
                shutil.rmtree(self.root)
                shutil.copytree(SA, self.root)
                spoil(self.root)
                found = check_content.run_checks(self.root, RES)
                self.assertTrue(any(expected in p for p in found), f"{what}: got {found[:5]}")

    def test_missing_picture_is_named(self):
        res = os.path.join(self.tmp, "Resources")
        shutil.copytree(RES, res, ignore=lambda d, names: [n for n in names if n == "fox.png"])
        found = check_content.run_checks(self.root, res)
        self.assertIn("pictures: missing Objects/fox.png", found)


class CsvReader(unittest.TestCase):
    def test_dialect(self):
        for text, want in check_content.SELFTEST:
            with self.subTest(text=text):
                self.assertEqual(check_content.parse_csv(text), want)


if __name__ == "__main__":
    unittest.main()
