/*
 * Runs the content check over two asset trees, the game's own and a small one with planted faults,
 * and compares what it reports with what is expected. FoldersAt points the check at a tree, and
 * CheckContent returns the problems it found as a list, empty when there are none. For the faulty
 * tree the list is held against kFaults in both directions, so a missing complaint and an
 * unplanned one both fail. The last test goes through RunContentCheck, which gets its folders from
 * the runtime and answers with an exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "debug/content_check.h"
#include "platform/files/folders.h"
#include "platform/core/runtime.h"

namespace {

namespace fs = std::filesystem;

// Both content folders must lie directly under root with these names. No test here puts anything
// in the third one.
engine::Folders FoldersAt(const fs::path& root) {
    return engine::Folders(root / "StreamingAssets", root / "Resources", root / "no-app-data");
}

// The build has to define VANTOR_SOURCE_DIR as a string. The assets are read straight from the
// source tree, so an edit to the game's content can fail these tests with no change in the code.
const fs::path kAssets = fs::path(VANTOR_SOURCE_DIR) / "assets";
// A small game whose content holds one fault of every kind the check knows.
const fs::path kBroken = fs::path(VANTOR_SOURCE_DIR) / "tests/fixtures/content";

// Puts each problem on its own line, so that a failed expectation shows the whole list and not
// just that it was not empty.
std::string Listed(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.ToString() + "\n";
    return out;
}

TEST(ContentCheck, TheGamesContentIsClean) {
    const auto problems = CheckContent(FoldersAt(kAssets));
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// A complaint expected from the broken tree. file and row must equal the reported ones, while what
// needs only to occur in the reported text. It still has to be specific enough to fit a single
// complaint: row 14 of Data/word.csv has both a FR and a DE word that is not in capitals, and a
// bare "is not in capitals" would match the two of them.
struct Fault {
    const char* file;
    // Where the complaint points: "row 14" for table rows, with row 0 as the header of a CSV file,
    // a path such as "levels[2].rewardSets[0].rewards[0]" inside JSON, or empty when it concerns
    // the file as a whole or a sum over its rows, as with the FR weights.
    const char* row;
    const char* what;  // a part of the complaint
};

// Each planted fault, where it is reported and what is said.
const Fault kFaults[] = {
    // Letter frequencies.
    {"Data/dictionary.csv", "row 0", "no letter and weight columns for PT"},
    {"Data/dictionary.csv", "row 28", "IT: letter 'q' is not one capital"},
    {"Data/dictionary.csv", "row 3", "ES: weight '1.5' is not a whole number"},
    {"Data/dictionary.csv", "", "FR: the weights add up to nothing"},
    // Keyboard layouts.
    {"Data/keyboard_layouts.csv", "row 19", "20 keys with 9 keys per row"},
    {"Data/keyboard_layouts.csv", "row 20", "the key counts are not whole numbers"},
    // Words.
    {"Data/word.csv", "row 0", "the header is not id"},
    {"Data/word.csv", "row 12", "DE word 'BÄR': letter 'Ä' is not in the DE alphabet"},
    {"Data/word.csv", "row 13", "ES word is empty"},
    {"Data/word.csv", "row 14", "FR word 'Chat' is not in capitals"},
    {"Data/word.csv", "row 14", "DE word 'STRAßE' is not in capitals"},
    {"Data/word.csv", "row 15", "IT word ' GATTO' has stray spaces"},
    {"Data/word.csv", "row 16", "is longer than 14"},
    {"Data/word.csv", "row 17", "EN keyboard of 12 keys has no layout row"},
    {"Data/word.csv", "row 18", "word id bee twice"},
    {"Data/word.csv", "row 19", "extra_letters 'x' is not a whole number"},
    // Objects and their pictures.
    {"Data/object.csv", "row 8", "kite: the tutorial point (5, 2.28) is off the picture"},
    {"Data/object.csv", "row 12", "oven: word 'oven_word' is not in Data/word.csv"},
    {"Data/object.csv", "row 13", "picture Objects/pear.png is 128x128, want 256x256"},
    {"Data/object.csv", "row 14", "picture Selected Objects/plum.png is not a PNG"},
    {"Data/object.csv", "row 15", "picture Backlight Objects/lonely is missing"},
    {"Data/object.csv", "row 15", "object lonely is in no level"},
    {"Data/object.csv", "row 16", "object apple twice"},
    {"Data/object.csv", "row 17", "sizeless: the size or the tutorial position is not a number"},
    {"Data/object.csv", "row 18", "has 8 cells, want 7"},
    {"Data/object.csv", "row 18", "thing: kind 'prop' is none of"},
    // Parameter files as files.
    {"Vantor/RateUs/rate_us_params.json", "", "missing"},
    {"Vantor/settings_screen_params.json", "", "is not JSON"},
    {"Vantor/ladder_rewards_params.json", "ladders", "cannot be read: expected a list"},
    {"Vantor/graphicStyle.json", "", "should hold exactly 'Papercut' or 'Irregular'"},
    {"Vantor/Lives/lives_params.json", "", "differs from the default copy Vantor/lives_params.json"},
    // Catalogues and the ids that name their entries.
    {"Vantor/currencies_params.json", "defaultParams[0].shopScreenIcon", "names no picture"},
    {"Vantor/currencies_params.json", "defaultParams", "no currency 'currency_coin'"},
    {"Vantor/items_params.json", "items[1].type", "type 'weapon' is not in itemTypes"},
    {"Vantor/items_params.json", "items[1].currencyValue", "currency 'gold' is not in"},
    {"Vantor/levels_params.json", "maxLevels", "is 6 but levels has 5 entries"},
    {"Vantor/levels_params.json", "levels[1]", "level 2 has no None reward set with a reward"},
    {"Vantor/levels_params.json", "levels[2].rewardSets[0].rewards[0]", "item 'sword' is not in"},
    {"Vantor/levels_params.json", "levels[3].rewardSets[0].rewards[0]", "reward type 5 is unknown"},
    {"Vantor/levels_params.json", "levels[4].rewardSets[0].rewards[0]", "currency 'ruby' is not in"},
    {"Vantor/level_objectives_params.json", "objectives[0].texturePath", "picture Icons/clock is missing"},
    {"Vantor/rewarded_videos_params.json", "rewardedVideos", "no placement 'hint'"},
    {"Vantor/free_coins.json", "rewardedVideoId", "placement 'coinz' is not in"},
    {"Vantor/game_screen_params.json", "interstitialId", "'intr' is not an interstitial placement"},
    {"Vantor/levels_screen_params.json", "bannerId", "'banner_x' is not a banner placement"},
    {"Vantor/iap_params.json", "inAppPurchases[1]", "empty pays nothing"},
    {"Vantor/ads_params.json", "noAdsIAP", "'coins_100' is not a non-consumable product"},
    {"Vantor/shop_screen_params.json", "rows[0].iapItems[1]", "'coins_999' is not in"},
    {"Vantor/purchase_coins_popup_params.json", "iapId4", "'coins_x' is not in"},
    {"Vantor/daily_rewards_params.json", "days", "has 6 days, want 7"},
    {"Vantor/daily_rewards_params.json", "days[0]", "has 4 rewards, a card shows 1 to 3"},
    {"Vantor/lives_params.json", "", "want 5 lives"},
    {"Vantor/level_complete_popup_params.json", "", "the prize wheel's odds add up to nothing"},
    {"Vantor/template.json", "activeModules", "has 17 entries"},
    {"Vantor/languages_params.json", "availableLanguages", "each of the six languages"},
    {"Vantor/languages_params.json", "translationFiles", "terms_and_conditions is not listed"},
    // Levels.
    {"Vantor/Levels/level_1.json", "", "the tutorial level has 4 word objects, want 3"},
    {"Vantor/Levels/level_1.json", "row 6", "dog: DE word 'HUNDES' is long for the tutorial"},
    {"Vantor/Levels/level_2.json", "row 3", "kite: helper group 'XX,1'"},
    {"Vantor/Levels/level_2.json", "row 3", "the predecessors form a cycle: kite -> lamp -> kite"},
    {"Vantor/Levels/level_2.json", "row 4", "lamp: helper position 9 lies outside the EN word 'LAMP'"},
    {"Vantor/Levels/level_2.json", "row 5", "cone: helper position 4 is a space of 'ICE CREAM'"},
    {"Vantor/Levels/level_2.json", "row 6", "nest is too small to tap"},
    {"Vantor/Levels/level_2.json", "row 6", "nest waits for 'ghost', which is no word object of this level"},
    {"Vantor/Levels/level_2.json", "row 7", "oven reaches outside the board"},
    {"Vantor/Levels/level_2.json", "row 9", "pear and plum overlap"},
    {"Vantor/Levels/level_2.json", "row 10", "apple is already in level 1"},
    {"Vantor/Levels/level_2.json", "row 11", "has 5 cells, want 7"},
    {"Vantor/Levels/level_2.json", "row 12", "kite twice"},
    {"Vantor/Levels/level_2.json", "row 13", "yeti is not in Data/object.csv"},
    {"Vantor/Levels/level_2.json", "row 14", "char_b: the position, depth or scale is not a number"},
    {"Vantor/Levels/level_3.json", "", "missing"},
    {"Vantor/Levels/level_4.json", "boards", "is not a level file"},
    {"Vantor/Levels/level_5.json", "boards[0].boardObjects[0][0]", "holds no scene table"},
    {"Vantor/Levels/level_6.json", "levelNumber", "is 7"},
    {"Vantor/Levels/level_6.json", "", "differs from Vantor/Levels/level_6.csv"},
    {"Vantor/Levels/level_6.json", "", "0 word objects, want 3 to 8"},
    // Champions words.
    {"Data/champions_league.csv", "row 0", "the word columns are not headed"},
    {"Data/champions_league.csv", "row 2", "moon: colour 'GGGGGG' is not RRGGBB"},
    {"Data/champions_league.csv", "row 3", "star: decoys 'x' is not a whole number"},
    {"Data/champions_league.csv", "row 4", "sun twice"},
    {"Data/champions_league.csv", "", "4 words, want at least 60"},
    // Translations.
    {"Vantor/Languages/main_screen.csv", "row 5", "the German text has other placeholders"},
    {"Vantor/Languages/main_screen.csv", "row 9", "text code nextbutton.text twice"},
    {"Vantor/Languages/main_screen.csv", "", "missing text code livesbar.full"},
    {"Vantor/Languages/game_screen.csv", "row 1", "gamescreen.title: needs {0}"},
    {"Vantor/Languages/game_screen.csv", "row 11", "levelfailedpopup.betterluck: no Spanish text"},
    {"Vantor/Languages/game_screen.csv", "row 14", "pausepopup.musicon: the French text has stray spaces"},
    {"Vantor/Languages/shop_screen.csv", "row 0", "the language columns are not English"},
    {"Vantor/Languages/items.csv", "", "holds no rows"},
};

// An empty row in the fault is not a wildcard: it matches only a problem whose own row is empty
// too.
bool Matches(const ContentProblem& p, const Fault& f) {
    return p.file == f.file && p.row == f.row && p.what.find(f.what) != std::string::npos;
}

// Two passes make a one-to-one pairing. In the first, a count of 0 means the check missed a fault,
// and 2 means it was reported twice or the entry is too vague. In the second, 0 means a complaint
// that has no entry, and 2 means that two entries fit the same one. Whoever adds a fault to the
// fixture has to add an entry for each complaint it sets off.
TEST(ContentCheck, NamesEachPlantedFaultOnceAndNothingElse) {
    const auto problems = CheckContent(FoldersAt(kBroken));
    for (const Fault& fault : kFaults) {
        // Names the entry in the failure message, since a bare count would not tell which one
        // failed.
        SCOPED_TRACE(std::string(fault.file) + ", " + fault.row + ": " + fault.what);
        EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [&](const auto& p) { return Matches(p, fault); }), 1);
    }
    for (const ContentProblem& p : problems) {
        const auto faults = std::count_if(std::begin(kFaults), std::end(kFaults), [&](const auto& f) { return Matches(p, f); });
        EXPECT_EQ(faults, 1) << "unplanned or ambiguous: " << p.ToString();
    }
}

TEST(ContentCheck, TheCommandLineFormFailsOnBrokenContent) {
    struct Case {
        const char* name;
        std::unique_ptr<engine::Folders> folders;
        // 0 when no problems are found, 1 when there are some, 2 when there are no folders to
        // check, so a caller can tell bad content from a check that could not run.
        int exitCode;
    };
    // A plain array builds its elements in place, whereas a std::initializer_list would have to be
    // copied from, which unique_ptr forbids. It is not const because the loop moves the folders
    // out.
    Case cases[] = {
        {"the game's content", std::make_unique<engine::Folders>(FoldersAt(kAssets)), 0},
        {"broken content", std::make_unique<engine::Folders>(FoldersAt(kBroken)), 1},
        {"no folders", nullptr, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so that folders provided for an earlier one cannot turn up
        // in the "no folders" case.
        engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
        // Ownership goes to the runtime. Skipping the call, instead of providing a null pointer,
        // is what sets up the case with exit code 2.
        if (c.folders) rt.Provide(std::move(c.folders));
        EXPECT_EQ(RunContentCheck(rt), c.exitCode);
    }
}

}  // namespace
