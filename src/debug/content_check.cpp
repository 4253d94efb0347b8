/*
 * Reads the puzzle tables, parameter files, levels and translations and lists what contradicts
 * another file, the game's records or the designer's limits. One Checker gathers the findings
 * together with indexes of alphabets, keyboard lengths, words, objects and catalogue ids. Its
 * steps run in a fixed order because later ones look up what earlier ones stored. When a source
 * cannot be read, several dependent checks stay silent, so that one missing file does not bury the
 * list. CheckContent returns the findings, and RunContentCheck prints them and turns them into an
 * exit code.
 */
#include "debug/content_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/currency/currencies_default_param_file.h"
#include "economy/items/items_default_param_file.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_editor_prefs.h"
#include "levels/level_records.h"
#include "platform/core/runtime.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/json/json.h"
#include "presentation/csv/csv_serializer.h"

// With a row this gives "Data/word.csv, row 3: ...", and without one "Data/word.csv: missing". An
// empty row stands for a problem of the file as a whole.
std::string ContentProblem::ToString() const { return file + (row.empty() ? "" : ", " + row) + ": " + what; }

namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

// ---- What the game fixes.

constexpr std::array<std::string_view, 6> kLanguageCodes = {"EN", "ES", "FR", "DE", "IT", "PT"};
// Kept in the same order as kLanguageCodes and as the columns of the translation files: CheckTexts
// compares the header with this list cell by cell and names column k by entry k - 1.
constexpr std::array<std::string_view, 6> kLanguageNames = {"English", "Spanish", "French",
                                                            "German",  "Italian", "Portuguese"};
constexpr double kBoardPixels = 1080;  // both sides of the frame a scene table is laid out in
constexpr size_t kModuleKinds = 18;    // entries of the build template's module switches

constexpr std::string_view kObjectFolders[] = {"Objects", "Locked Objects", "Selected Objects", "Backlight Objects"};
constexpr std::string_view kChampionsFolders[] = {"Champions Object", "Champions Selected Objects",
                                                  "Champions Backlight Objects"};

// Ids the code names itself: the video hint's placement and the currency hints cost.
constexpr std::string_view kHintVideo = "hint";
constexpr std::string_view kHintCurrency = "currency_coin";

// Every text code the code looks up, by translation file; `formatted` ones are filled in
// through {0}. Besides these, "items" needs "item." + each item id and "shop_screen" each
// shop card's title code.
struct TextCode {
    // `file` is the bare name of a translation file, which CheckTexts turns into
    // "Vantor/Languages/" + file + ".csv". `formatted` comes last with a default so that plain
    // entries need two values.
    std::string_view file;
    std::string_view code;
    bool formatted = false;
};
constexpr TextCode kTextCodes[] = {
    {"loading_screen", "screen.loading"},
    {"loading_screen", "loadingtext.1"},
    {"loading_screen", "loadingtext.2"},
    {"loading_screen", "loadingtext.3"},
    {"loading_screen", "loadingtext.4"},
    {"loading_screen", "loadingtext.5"},
    {"loading_screen", "loadingtext.6"},
    {"loading_screen", "loadingtext.7"},
    {"loading_screen", "loadingtext.8"},
    {"terms_and_conditions", "popup.terms"},
    {"main_screen", "levelstartpopup.title", true},
    {"main_screen", "eventcard.dailyreward"},
    {"main_screen", "eventcard.freecoins"},
    {"main_screen", "eventcard.ladderreward"},
    {"main_screen", "dailyrewardpopup.daycard", true},
    {"main_screen", "ladderrewardpopup.step", true},
    {"main_screen", "livesbar.full"},
    {"main_screen", "nextbutton.text"},
    {"main_screen", "backbutton.text"},
    {"game_screen", "gamescreen.title", true},
    {"game_screen", "championgamescreen.title", true},
    {"game_screen", "objectivespopup.title"},
    {"game_screen", "levelcompletepopup.level", true},
    {"game_screen", "levelcompletepopup.message"},
    {"game_screen", "levelcompletepopup.nostarsmessage"},
    {"game_screen", "levelcompletepopup.onestarmessage"},
    {"game_screen", "levelcompletepopup.twostarsmessage"},
    {"game_screen", "levelcompletepopup.threestarsmessage"},
    {"game_screen", "levelfailedpopup.title", true},
    {"game_screen", "levelfailedpopup.betterluck"},
    {"game_screen", "levelfailedpopup.retrybutton"},
    {"game_screen", "levelfailedpopup.continuebutton"},
    {"game_screen", "pausepopup.musicon"},
    {"game_screen", "pausepopup.musicoff"},
    {"game_screen", "pausepopup.soundon"},
    {"game_screen", "pausepopup.soundoff"},
};
// Read by the loading screen itself, not listed among the translation files.
constexpr std::string_view kLoadingTexts = "loading_screen";

// The copies the debug parameter screens edit, beside the default copies.
constexpr std::pair<std::string_view, std::string_view> kDebugCopies[] = {
    {"currencies_params", "Vantor/Currencies/currencies_params.json"},
    {"items_params", "Vantor/Items/items_params.json"},
    {"levels_params", "Vantor/Levels/levels_params.json"},
    {"languages_params", "Vantor/Languages/languages_params.json"},
    {"rewarded_videos_params", "Vantor/Rewarded Videos/rewarded_videos_params.json"},
    {"ads_params", "Vantor/Ads/ads_params.json"},
    {"lives_params", "Vantor/Lives/lives_params.json"},
    {"rate_us_params", "Vantor/RateUs/rate_us_params.json"},
};

// ---- The content designer's rules for this game (tools/levels/README.md), on top of what
// the game needs to run.
constexpr struct {
    double minTapSide = 180;        // board pixels of the smaller drawn side of a word object
    // Counted in code points with spaces included, so "É" counts once although it takes two bytes.
    size_t longestWord = 14;        // letter slots of the HUD's row
    size_t minObjects = 3, maxObjects = 8;
    size_t tutorialObjects = 3;     // level 1
    size_t tutorialWordLength = 5;
    // A lower limit: a longer champions table is fine.
    size_t championsWords = 60;
    int championsPictureSide = 1020;
    long long maxKeysPerRow = 8;
    size_t calendarDays = 7;
    size_t maxCardRewards = 3;      // a daily card shows 1 to 3
    // Both the starting lives and the normal maximum must equal this number, while the minutes
    // below form a range with both ends allowed.
    int lives = 5;
    int minLifeMinutes = 20, maxLifeMinutes = 30;
} kPlan{};

// ---- The parts of the parameter files the check follows, with the game's field names and
// types, so a value of the wrong type is found the way the game would trip on it.

// The catalogues are read with the game's own records.
using CurrenciesFile = Vantor::Currency::CurrenciesDefaultParamFile;
using ItemsFile = Vantor::Item::ItemsDefaultParamFile;

// Type 0 is a currency and 1 an item, and id is then looked up in the matching catalogue by
// Reward. A further kind is accepted only for files that say so.
struct RewardItemParam {
    int type = 0;
    std::string id;
    int64_t amount = 0;
};
ENGINE_JSON_RECORD(RewardItemParam, type, id, amount)
struct ConditionParam {
    // Type 0 is the condition called None in the messages: each level needs a set with it that
    // pays something.
    int type = 0;
    int64_t value = 0;
};
ENGINE_JSON_RECORD(ConditionParam, type, value)
struct RewardSetParam {
    ConditionParam condition;
    std::vector<RewardItemParam> rewards;
};
ENGINE_JSON_RECORD(RewardSetParam, condition, rewards)
struct LevelDefaultParam {
    std::vector<RewardSetParam> rewardSets;
};
ENGINE_JSON_RECORD(LevelDefaultParam, rewardSets)
struct StarSpriteParam {
    std::string lockedSprite, unlockedSprite;
};
ENGINE_JSON_RECORD(StarSpriteParam, lockedSprite, unlockedSprite)
struct LevelsFile {
    // Must equal the length of `levels`. The value also decides how many level files CheckLevels
    // opens.
    int32_t maxLevels = 0;
    std::vector<StarSpriteParam> starSpriteParams;
    std::vector<LevelDefaultParam> levels;
};
ENGINE_JSON_RECORD(LevelsFile, maxLevels, starSpriteParams, levels)

struct ObjectiveParam {
    std::string objectiveId, texturePath;
};
ENGINE_JSON_RECORD(ObjectiveParam, objectiveId, texturePath)
struct ObjectivesFile {
    std::vector<ObjectiveParam> objectives;
};
ENGINE_JSON_RECORD(ObjectivesFile, objectives)

struct VideoParam {
    std::string id;
    std::vector<RewardItemParam> rewards;
};
ENGINE_JSON_RECORD(VideoParam, id, rewards)
struct VideosFile {
    std::vector<VideoParam> rewardedVideos;
};
ENGINE_JSON_RECORD(VideosFile, rewardedVideos)

struct PlacementParam {
    std::string id;
};
ENGINE_JSON_RECORD(PlacementParam, id)
struct AdsFile {
    // An empty id switches off the check that the product exists and is non-consumable.
    std::string noAdsIAP;
    std::vector<PlacementParam> bannerParams, interstitialParams;
};
ENGINE_JSON_RECORD(AdsFile, noAdsIAP, bannerParams, interstitialParams)

struct ProductParam {
    int productType = 0;
    std::string productId;
    int32_t amount = 0;
};
ENGINE_JSON_RECORD(ProductParam, productType, productId, amount)
struct IapParam {
    std::string iapId, icon;
    // Value 1 is what the no-ads product must have; other values are not judged.
    int iapType = 0;
    std::vector<ProductParam> products;
};
ENGINE_JSON_RECORD(IapParam, iapId, icon, iapType, products)
struct IapFile {
    std::vector<IapParam> inAppPurchases;
};
ENGINE_JSON_RECORD(IapFile, inAppPurchases)

struct ShopCardParam {
    std::string iapId, cardTitleId;
};
ENGINE_JSON_RECORD(ShopCardParam, iapId, cardTitleId)
struct ShopRowParam {
    std::vector<ShopCardParam> iapItems;
};
ENGINE_JSON_RECORD(ShopRowParam, iapItems)
struct ShopFile {
    std::vector<ShopRowParam> rows;
};
ENGINE_JSON_RECORD(ShopFile, rows)
struct PurchaseCoinsFile {
    std::string iapId1, iapId2, iapId3, iapId4;
};
ENGINE_JSON_RECORD(PurchaseCoinsFile, iapId1, iapId2, iapId3, iapId4)

struct CardReward {
    // Carries the same three things as RewardItemParam under the field names of the daily and
    // ladder files, so both end up in the same Reward check.
    int rewardType = 0;
    std::string rewardId;
    int32_t rewardAmount = 0;
};
ENGINE_JSON_RECORD(CardReward, rewardType, rewardId, rewardAmount)
struct DayParam {
    std::vector<CardReward> rewards;
};
ENGINE_JSON_RECORD(DayParam, rewards)
struct DailyRewardsFile {
    std::vector<DayParam> days;
};
ENGINE_JSON_RECORD(DailyRewardsFile, days)
struct LadderParam {
    std::string rewardedVideoId;
    std::vector<CardReward> rewards;
};
ENGINE_JSON_RECORD(LadderParam, rewardedVideoId, rewards)
struct LadderRewardsFile {
    std::vector<LadderParam> ladders;
};
ENGINE_JSON_RECORD(LadderRewardsFile, ladders)

// The popups and features that each name one video placement (and some a currency).
struct VideoUserFile {
    // currencyId is looked at only for the revive and no-more-lives popups; for the other users
    // just the video placement counts.
    std::string rewardedVideoId, currencyId;
};
ENGINE_JSON_RECORD(VideoUserFile, rewardedVideoId, currencyId)
struct GameScreenFile {
    std::string interstitialId;
};
ENGINE_JSON_RECORD(GameScreenFile, interstitialId)
struct LevelsScreenFile {
    std::string bannerId;
};
ENGINE_JSON_RECORD(LevelsScreenFile, bannerId)
struct LivesFile {
    int32_t initialLives = 0, maxNormalLives = 0, livesRefreshTimeInMinutes = 0;
};
ENGINE_JSON_RECORD(LivesFile, initialLives, maxNormalLives, livesRefreshTimeInMinutes)
struct LevelCompletePopupFile {
    // The level complete popup's file is read twice, with this record for the wheel's odds and
    // with VideoUserFile for its placement.
    int32_t roulette1RewardOddsFactor = 0, roulette2RewardOddsFactor = 0, roulette3RewardOddsFactor = 0,
            roulette4RewardOddsFactor = 0, roulette5RewardOddsFactor = 0, roulette6RewardOddsFactor = 0,
            roulette7RewardOddsFactor = 0, roulette8RewardOddsFactor = 0;
};
ENGINE_JSON_RECORD(LevelCompletePopupFile, roulette1RewardOddsFactor, roulette2RewardOddsFactor,
                   roulette3RewardOddsFactor, roulette4RewardOddsFactor, roulette5RewardOddsFactor,
                   roulette6RewardOddsFactor, roulette7RewardOddsFactor, roulette8RewardOddsFactor)
struct TemplateFile {
    std::vector<bool> activeModules;
};
ENGINE_JSON_RECORD(TemplateFile, activeModules)
struct LanguagesFile {
    std::vector<int> availableLanguages;
    // Bare names, without folder or extension, in the form CheckTexts builds its paths from.
    std::vector<std::string> translationFiles;
};
ENGINE_JSON_RECORD(LanguagesFile, availableLanguages, translationFiles)

// ---- Text helpers.

// Code points of UTF-8 text; a broken byte becomes U+FFFD, which no alphabet holds.
std::u32string Decode(std::string_view text) {
    // Works through the bytes by hand so that lengths and helper positions count letters, not
    // bytes, and so that bad input still yields something to report.
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow: none for ASCII, then
        // one, two or three. A stray continuation byte or an impossible lead gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
        char32_t point = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
        // The last byte of the sequence must lie inside the text, so the loop below cannot read
        // past the end. The test for -1 comes first because the cast would turn it into a huge
        // index.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            // Each continuation byte adds six bits. "É" is C3 89: the lead leaves 3, and 3 * 64 +
            // 9 gives 0xC9.
            point = (point << 6) | (next & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Skips one byte only, whatever length the lead announced, so that a good letter after
            // it survives: C3 followed by "A" becomes U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(point);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The reverse of Decode, used to show a single letter in a message: 0xC9 becomes C3 89 again. The
// mark for a broken byte, U+FFFD, takes the three-byte branch and prints as EF BF BD.
std::string Encode(char32_t point) {
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xc0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xe0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    }
    return out;
}

// Small letters of the Latin alphabets the game is written in (ß included: it has no capital
// of its own on a keyboard).
bool IsSmallLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') return true;
    // The small letters of Latin-1 sit in one block, with the division sign 0xF7 in the middle of
    // it.
    if (c >= 0xdf && c <= 0xff) return c != 0xf7;
    // From here on capitals and small letters alternate. In this range the capital is even and the
    // small letter odd, as in Ā 0x100 and ā 0x101.
    if (c >= 0x100 && c <= 0x137) return c % 2 == 1;
    // Small letters that stand outside the alternating pairs. They shift the parity of what
    // follows, which is why the ranges below take turns between even and odd.
    if (c == 0x138 || c == 0x149 || c == 0x17f) return true;
    // After 0x138 the pairs start on an odd number: Ĺ is 0x139 and ĺ is 0x13A.
    if (c >= 0x139 && c <= 0x148) return c % 2 == 0;
    // Odd again after 0x149. The capital Ÿ, 0x178, falls between this range and the next and so
    // correctly counts as no small letter.
    if (c >= 0x14a && c <= 0x177) return c % 2 == 1;
    if (c >= 0x179 && c <= 0x17e) return c % 2 == 0;
    return false;
}

// Changes ASCII letters only and leaves other bytes alone, so UTF-8 text passes through unharmed.
// That is enough for language codes and headers; the words themselves are judged by IsSmallLetter.
std::string Upper(std::string_view ascii) {
    std::string out(ascii);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The quotes make an empty value or a blank at its edge visible in a message.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Gives at least one part, even for empty text, and keeps empty parts: "A,,B" yields "A", "" and
// "B". CheckHelpers relies on this when it reads the first part without looking, while CheckLevel
// drops the empty ones.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.emplace_back(text.substr(start, at - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// from_chars ignores the locale, so the decimal sign is a point on any machine. The text must be
// used up to its end: "1.5" passes, while "1.5 " and "+2" do not.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Accepts plain digits only, which shuts out blanks, signs and decimals before from_chars runs. A
// number too large for long long comes back as nullopt through ec.
std::optional<long long> WholeNumber(std::string_view text, bool allowMinus = false) {
    if (allowMinus && !text.empty() && text.front() == '-') {
        // The inner call does not allow a minus, so "-" and "--3" are refused while "-3" gives -3.
        auto rest = WholeNumber(text.substr(1));
        return rest ? std::optional<long long>(-*rest) : std::nullopt;
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    return value;
}

// Exactly six digits in either case and no leading "#".
bool IsHexColour(std::string_view text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The composite placeholders of a text: "{0}", "{1}" ...
std::set<std::string> Placeholders(std::string_view text) {
    // A set, so order and repetition do not matter when two languages are compared: "{0} of {1}"
    // and "{1}: {0}, {0}" hold the same placeholders.
    std::set<std::string> found;
    // The bound leaves room for the three characters of a placeholder. Only single digits are
    // recognised, so "{10}" is not found.
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(std::string(text.substr(i, 3)));
    return found;
}

// `drop` is a set of characters, not a prefix. Text made up of nothing else gives an empty string;
// past that test a last kept character surely exists, so the length cannot wrap.
std::string Trimmed(std::string_view text, std::string_view drop) {
    const size_t first = text.find_first_not_of(drop);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(drop) - first + 1));
}

// Counts the rows the CSV reader returned with the header as row 0, so "row 5" is the fifth row
// below the header.
std::string RowName(size_t row) { return "row " + std::to_string(row); }
// Calls nest to spell a path into a JSON file: Entry(Entry("rows", 2) + ".iapItems", 0) gives
// "rows[2].iapItems[0]".
std::string Entry(std::string_view list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

// ---- The check.

class Checker {
public:
    // Only a reference is kept, so the folders have to outlive the checker.
    explicit Checker(const engine::Folders& folders) : folders_(folders) {}

    // The order carries data. Alphabets and keyboard lengths must be there before words are
    // judged, words before objects, and objects before levels. CheckParameterFiles marks
    // unreadable files before CheckCatalogues opens them, and the catalogues supply the level
    // count for CheckLevels and the text codes and file list for CheckTexts.
    std::vector<ContentProblem> Run() {
        CheckDictionary();
        CheckKeyboards();
        CheckWords();
        CheckObjects();
        CheckParameterFiles();
        CheckCatalogues();
        CheckLevels();
        CheckChampions();
        CheckTexts();
        // Moves the list out, so a Checker serves for one run.
        return std::move(problems_);
    }

private:
    struct Object {
        std::string kind, word;
        double width = 0, height = 0;
        // The row in Data/object.csv, kept because an object that no level uses is reported only
        // after the levels have been read.
        size_t row = 0;
    };
    // A word object on a level's board. Here `row` counts in the level's scene table, not in
    // Data/object.csv.
    struct Placed {
        std::string id;
        size_t row;
    };

    // Notes the problem and lets the caller go on. Nothing in the checker stops at the first
    // finding, so each step has to skip by itself what it can no longer judge.
    void Bad(std::string file, std::string row, std::string what) {
        problems_.push_back({std::move(file), std::move(row), std::move(what)});
    }

    // ---- Reading.

    std::optional<std::string> Read(const std::string& relative) {
        // A path that cannot be resolved and a file that cannot be read both end up as "missing".
        auto path = folders_.StreamingAsset(relative);
        auto text = path ? engine::ReadTextFile(*path) : std::nullopt;
        if (!text) Bad(relative, "", "missing");
        return text;
    }

    // The rows of a CSV file of the asset folder; each must have `width` cells.
    std::vector<Row> Table(const std::string& relative, size_t width) {
        auto text = Read(relative);
        if (!text) return {};
        auto rows = Vantor::CSVSerializer::ParseCSV(*text, ',');
        // The caller gets an empty table both for this and for a missing file. In either case the
        // problem has been reported, so callers just test for emptiness.
        if (rows.empty()) Bad(relative, "", "holds no rows");
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].size() != width)
                Bad(relative, RowName(i),
                    "has " + std::to_string(rows[i].size()) + " cells, want " + std::to_string(width));
        // Short rows are padded so the checks below can read every column of any row.
        size_t widest = width;
        // Padding goes to the widest row, not to `width`, so that a row with too many cells keeps
        // them. Afterwards the rows share one length, on which the column arithmetic of the
        // callers rests.
        for (const Row& row : rows) widest = std::max(widest, row.size());
        for (Row& row : rows) row.resize(widest);
        return rows;
    }

    // A parameter file read as the record T; nothing when it is missing or unreadable (said once).
    template <class T>
    std::optional<T> Param(const std::string& relative) {
        // Files already reported as missing or broken are passed over here, so their problem
        // appears once even when several checks ask for them.
        if (unreadable_.count(relative)) return std::nullopt;
        auto text = Read(relative);
        if (!text) return std::nullopt;
        try {
            return engine::FromJson<T>(*text);
        } catch (const engine::JsonError& e) {
            // The path of the offending field takes the place of a row name, which leads straight
            // to the wrong value.
            Bad(relative, e.Path(), "cannot be read: " + e.Reason());
            // Some files are read as two different records. After a failure the second reading is
            // skipped too.
            unreadable_.insert(relative);
            return std::nullopt;
        }
    }

    // The file of a picture path as the game resolves it: the path itself when it names its
    // extension, else the first of the picture extensions that exists.
    std::optional<fs::path> FindPicture(const std::string& picture) const {
        const auto base = folders_.Resource(picture);
        if (!base) return std::nullopt;
        auto isFile = [](const fs::path& p) { return engine::Exists(p) && !fs::is_directory(p); };
        // A dot in a picture's name does not have to start an extension. Without a file of exactly
        // that name, the search below still gets its turn.
        if (base->has_extension() && isFile(*base)) return base;
        for (const char* extension : {".png", ".svg", ".jpg", ".jpeg"}) {
            fs::path candidate = *base;
            // Appends to the full name: "icon.v2" becomes "icon.v2.png". Replacing the extension
            // would lose the "v2".
            candidate += extension;
            if (isFile(candidate)) return candidate;
        }
        return std::nullopt;
    }

    // A picture of the resource folder by its path without extension, as the game names it.
    // Its size is checked when given and the picture is a PNG.
    void Picture(const std::string& file, const std::string& row, const std::string& picture,
                 std::optional<std::pair<int, int>> size = std::nullopt) {
        if (picture.empty()) {
            Bad(file, row, "names no picture");
            return;
        }
        const auto found = FindPicture(picture);
        if (!found) {
            Bad(file, row, "picture " + picture + " is missing");
            return;
        }
        // Size and contents are examined for PNG only; for the other formats it is enough that the
        // file exists.
        if (found->extension() != ".png") return;
        const auto bytes = engine::ReadBinaryFile(*found);
        static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // 24 bytes are the least that hold both sides: 8 of signature, 4 of chunk length, 4 of
        // chunk type, then 4 each for width and height.
        if (!bytes || bytes->size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes->begin())) {
            Bad(file, row, "picture " + picture + ".png is not a PNG");
            return;
        }
        // PNG stores numbers with the highest byte first: 00 00 04 38 is 4 * 256 + 56 = 1080.
        // Width starts at byte 16 and height at byte 20, both inside the 24 bytes required above.
        auto word = [&](size_t at) {
            return int((*bytes)[at]) << 24 | int((*bytes)[at + 1]) << 16 | int((*bytes)[at + 2]) << 8 | int((*bytes)[at + 3]);
        };
        const std::pair<int, int> got{word(16), word(20)};
        if (size && got != *size)
            Bad(file, row,
                "picture " + picture + ".png is " + std::to_string(got.first) + "x" + std::to_string(got.second) +
                    ", want " + std::to_string(size->first) + "x" + std::to_string(size->second));
    }

    // ---- Puzzle tables.

    void CheckDictionary() {
        const std::string file = "Data/dictionary.csv";
        const auto rows = Table(file, 12);
        if (rows.empty()) return;
        Row head = rows[0];
        for (std::string& cell : head) cell = Upper(cell);
        for (std::string_view lang : kLanguageCodes) {
            // Searches from the right, so the last column headed with the code is taken. A hit in
            // the very last column is refused because the weights are expected one column further
            // right.
            const auto at = std::find(head.rbegin(), head.rend(), lang);
            if (at == head.rend() || at == head.rbegin()) {
                Bad(file, RowName(0), "no letter and weight columns for " + std::string(lang));
                continue;
            }
            // Turns the backward position into a plain index. With 12 columns, a hit one step from
            // the right end gives 12 - 1 - 1 = 10, and the weight is then read from column 11.
            const size_t column = head.size() - 1 - size_t(at - head.rbegin());
            // Creates the alphabet even if no letter below is accepted. A language without an
            // entry is therefore one whose columns were not found, and CheckWord skips its letter
            // test.
            auto& letters = alphabets_[std::string(lang)];
            long long total = 0;
            // Letters start at row 2; the row under the header is not looked at.
            for (size_t i = 2; i < rows.size(); ++i) {
                const std::string& letter = rows[i][column];
                const std::string& weight = rows[i][column + 1];
                // Decoded first because an accented capital is several bytes but one code point.
                // An empty cell has none and is reported.
                const auto points = Decode(letter);
                if (points.size() != 1 || IsSmallLetter(points[0]))
                    Bad(file, RowName(i), std::string(lang) + ": letter " + Quoted(letter) + " is not one capital");
                else
                    letters.insert(points[0]);
                // A weight that cannot be read is reported and left out of the sum. A minus sign
                // is refused as well, so the total cannot fall below zero.
                if (auto w = WholeNumber(weight)) total += *w;
                else Bad(file, RowName(i), std::string(lang) + ": weight " + Quoted(weight) + " is not a whole number");
            }
            if (total <= 0) Bad(file, "", std::string(lang) + ": the weights add up to nothing");
        }
    }

    void CheckKeyboards() {
        const std::string file = "Data/keyboard_layouts.csv";
        const auto rows = Table(file, 3);
        // Without the table, each word would be told that its keyboard has no layout row;
        // CheckKeyboard uses this flag to keep quiet.
        keyboardsRead_ = !rows.empty();
        for (size_t i = 1; i < rows.size(); ++i) {
            // Column 0 is the number of keys on the whole keyboard and column 2 the number in one
            // row. Column 1 is not used here.
            const auto keys = WholeNumber(rows[i][0]);
            const auto perRow = WholeNumber(rows[i][2]);
            if (!keys || !perRow) {
                Bad(file, RowName(i), "the key counts are not whole numbers");
                continue;
            }
            // Stored before the row length is judged, so a bad row length gives one report and not
            // another for each word of that size.
            keyboardLengths_.insert(*keys);
            if (*perRow < 1 || *perRow > kPlan.maxKeysPerRow)
                Bad(file, RowName(i), std::to_string(*keys) + " keys with " + std::to_string(*perRow) + " keys per row");
        }
    }

    // Shared by the word table and the champions table. The tests are independent, so one word can
    // be reported for several reasons; only an empty word ends the check early.
    void CheckWord(const std::string& file, const std::string& row, std::string_view lang, const std::string& word) {
        const std::string who = std::string(lang) + " word " + Quoted(word);
        if (word.empty()) {
            Bad(file, row, std::string(lang) + " word is empty");
            return;
        }
        const auto points = Decode(word);
        // Reported once for the word, and the letter loop below then passes over small letters so
        // that they are not also called foreign to the alphabet.
        if (std::any_of(points.begin(), points.end(), IsSmallLetter)) Bad(file, row, who + " is not in capitals");
        if (word.front() == ' ' || word.back() == ' ' || word.find("  ") != std::string::npos)
            Bad(file, row, who + " has stray spaces");
        if (points.size() > kPlan.longestWord)
            Bad(file, row, who + " is longer than " + std::to_string(kPlan.longestWord));
        const auto alphabet = alphabets_.find(std::string(lang));
        if (alphabet == alphabets_.end()) return;
        // Remembers the letters already reported, so that a foreign letter occurring twice in a
        // word gives one line. A broken byte arrives as U+FFFD and is caught here as well.
        std::set<char32_t> told;
        for (char32_t c : points)
            if (c != ' ' && !IsSmallLetter(c) && !alphabet->second.count(c) && told.insert(c).second)
                Bad(file, row, who + ": letter " + Quoted(Encode(c)) + " is not in the " + std::string(lang) + " alphabet");
    }

    // The keyboard of a word has its letters and its decoys; its length needs a layout row.
    void CheckKeyboard(const std::string& file, const std::string& row, std::string_view lang, const std::string& word,
                       long long decoys) {
        if (!keyboardsRead_) return;
        const auto points = Decode(word);
        // Repeated letters get a key each, spaces get none, and a negative decoy number counts as
        // zero. "RED CAR" with 4 decoys needs 6 + 4 = 10 keys.
        const long long keys = std::count_if(points.begin(), points.end(), [](char32_t c) { return c != ' '; }) +
                               std::max(decoys, 0LL);
        if (!keyboardLengths_.count(keys))
            Bad(file, row, std::string(lang) + " keyboard of " + std::to_string(keys) + " keys has no layout row");
    }

    void CheckWords() {
        const std::string file = "Data/word.csv";
        const auto rows = Table(file, 8);
        wordsRead_ = !rows.empty();
        if (rows.empty()) return;
        Row head;
        // Takes the first eight cells only, since an overlong row elsewhere in the file may have
        // padded the header.
        for (size_t k = 0; k < 8; ++k) head.push_back(Upper(rows[0][k]));
        const Row want = {"ID", "EN", "ES", "FR", "DE", "IT", "PT", "EXTRA_LETTERS"};
        if (head != want) Bad(file, RowName(0), "the header is not id, EN, ES, FR, DE, IT, PT, extra_letters");
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const std::string& id = r[0];
            if (words_.count(id)) {
                Bad(file, RowName(i), "word id " + id + " twice (only the first row counts)");
                continue;
            }
            // A minus sign is accepted here, unlike in the champions table; CheckKeyboard then
            // treats the number as zero.
            const auto decoys = WholeNumber(r[7], true);
            if (!decoys) {
                Bad(file, RowName(i), id + ": extra_letters " + Quoted(r[7]) + " is not a whole number");
                continue;
            }
            // Registered only after the row's id and decoy number have passed. The loop fills in
            // each of the six languages, even with an empty word, so later lookups with at() find
            // their entry.
            auto& byLanguage = words_[id];
            for (size_t k = 0; k < kLanguageCodes.size(); ++k) {
                const std::string lang(kLanguageCodes[k]);
                byLanguage[lang] = r[k + 1];
                CheckWord(file, RowName(i), lang, r[k + 1]);
                // An empty word has been reported by CheckWord, and a keyboard made of decoys
                // alone would tell nothing more.
                if (!r[k + 1].empty()) CheckKeyboard(file, RowName(i), lang, r[k + 1], *decoys);
            }
        }
    }

    void CheckObjects() {
        const std::string file = "Data/object.csv";
        const auto rows = Table(file, 7);
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const std::string& id = r[0];
            const std::string at = RowName(i);
            // Leaves the first row's data in place, since levels are checked against that one.
            if (objects_.count(id)) {
                Bad(file, at, "object " + id + " twice (only the first row counts)");
                continue;
            }
            const auto width = Number(r[3]), height = Number(r[4]), tutorialX = Number(r[5]), tutorialY = Number(r[6]);
            if (!width || !height || !tutorialX || !tutorialY) {
                Bad(file, at, id + ": the size or the tutorial position is not a number");
                continue;
            }
            // Stored before the kind is judged, so an object with a wrong kind is reported here
            // and not again as unknown in the levels that place it.
            objects_[id] = {r[1], r[2], *width, *height, i};
            // Fractions are cut off: a width of 240.5 is compared with a picture 240 pixels wide.
            const std::pair<int, int> size{int(*width), int(*height)};
            if (r[1] == "object") {
                // Asked only when the word table gave rows; otherwise each object would be
                // reported for the sake of one missing file.
                if (wordsRead_ && !words_.count(r[2]))
                    Bad(file, at, id + ": word " + Quoted(r[2]) + " is not in Data/word.csv");
                for (std::string_view folder : kObjectFolders) Picture(file, at, std::string(folder) + "/" + id, size);
                // The point is in units of 100 pixels and must lie strictly inside. For a picture
                // of 240 x 300, x may run between 0 and 2.4 and y between 0 and 3.5, since y is
                // given half a unit more.
                if (!(*tutorialX > 0 && *tutorialX < *width / 100 && *tutorialY > 0 && *tutorialY < *height / 100 + 0.5))
                    Bad(file, at, id + ": the tutorial point (" + r[5] + ", " + r[6] + ") is off the picture");
            } else if (r[1] == "background") {
                Picture(file, at, "Backgrounds/" + id, size);
            } else if (r[1] == "character") {
                Picture(file, at, "Characters/" + id, size);
            } else {
                Bad(file, at, id + ": kind " + Quoted(r[1]) + " is none of object, background, character");
            }
        }
    }

    // ---- Parameter files.

    // Every JSON file of the asset folder parses; the files the game needs are there; the
    // plain-text settings hold one of their words; the debug copies match the defaults.
    void CheckParameterFiles() {
        std::vector<std::string> needed;
        // Collects the files the game asks for by name. The scan of the folder further down cannot
        // notice that one of these is absent.
        for (const auto& param : Vantor::RemoteConfigParams::remoteConfigParams()) needed.push_back(param.file);
        needed.insert(needed.end(), {"Vantor/template.json", std::string(Vantor::VantorEditorPrefs::ftue_default_params_filename),
                                     std::string(Vantor::VantorEditorPrefs::objectives_popup_default_param_file),
                                     std::string(Vantor::VantorEditorPrefs::quit_level_popup_default_param_file)});
        for (const auto& [key, copy] : kDebugCopies) needed.emplace_back(copy);
        for (const std::string& file : needed) {
            auto path = folders_.StreamingAsset(file);
            if (!path || !engine::Exists(*path)) {
                Bad(file, "", "missing");
                // Keeps the later readings through Param from reporting the same file again.
                unreadable_.insert(file);
            }
        }

        // Covers what lies in the folder, also files that nothing above asked for.
        for (const std::string& file : JsonFiles("")) {
            const auto text = engine::ReadTextFile(folders_.StreamingAssets() / file);
            try {
                // Thrown only to reach the handler below, so that an unreadable file, broken JSON
                // and a top level that is no object are reported and marked in one place.
                if (!text) throw engine::JsonError({}, "unreadable");
                if (!engine::FromJson<nlohmann::ordered_json>(*text).is_object())
                    throw engine::JsonError({}, "it is not one JSON object");
            } catch (const engine::JsonError& e) {
                Bad(file, "", "is not JSON: " + e.Reason());
                unreadable_.insert(file);
            }
        }

        // These two end in .json but hold a bare word, so they would fail as JSON; JsonFiles
        // leaves them out for that reason.
        PlainText("Vantor/graphicStyle.json", {"Papercut", "Irregular"});
        const auto& environments = Vantor::VantorEditorPrefs::firebase_environment_values;
        PlainText("Firebase/environment.json", {std::string(environments[0]), std::string(environments[1])});

        for (const auto& [key, copy] : kDebugCopies) {
            const auto original = Vantor::RemoteConfigParams::DefaultFileOf(key);
            // A copy can be compared only when a default exists for its key and neither file has
            // been reported already.
            if (!original || unreadable_.count(std::string(copy)) || unreadable_.count(*original)) continue;
            // Compares the text as it stands, so a difference in spacing or field order counts
            // even when the values agree.
            if (engine::ReadTextFile(folders_.StreamingAssets() / copy) !=
                engine::ReadTextFile(folders_.StreamingAssets() / *original))
                Bad(std::string(copy), "", "differs from the default copy " + *original);
        }
    }

    // Relative paths of the JSON files under a folder of the asset folder, level files aside
    // (they are checked as levels) and the plain-text settings too.
    std::vector<std::string> JsonFiles(const std::string& folder) {
        std::vector<std::string> found;
        const fs::path base = folders_.StreamingAssets() / folder;
        for (const std::string& name : engine::ListFolder(base)) {
            // Built without a leading slash, in the same form as the relative paths it is compared
            // with below and those kept in unreadable_.
            const std::string relative = folder.empty() ? name : folder + "/" + name;
            if (fs::is_directory(base / name)) {
                // Descends with the relative path, so nested files come back relative to the asset
                // folder and not to their own folder.
                auto inner = JsonFiles(relative);
                found.insert(found.end(), inner.begin(), inner.end());
            } else if (fs::path(name).extension() == ".json" && !IsLevelFile(relative) &&
                       relative != "Vantor/graphicStyle.json" && relative != "Firebase/environment.json") {
                found.push_back(relative);
            }
        }
        return found;
    }

    static bool IsLevelFile(std::string_view relative) {
        constexpr std::string_view prefix = "Vantor/Levels/level_";
        if (!relative.starts_with(prefix) || !relative.ends_with(".json")) return false;
        // Cuts out what stands between the prefix and the 5 characters of ".json": "level_12.json"
        // leaves "12". A name without a plain number, such as "level_old.json", is no level file
        // and is checked as ordinary JSON. Prefix and ending cannot overlap, so the length does
        // not wrap.
        return WholeNumber(relative.substr(prefix.size(), relative.size() - prefix.size() - 5)).has_value();
    }

    void PlainText(const std::string& file, const std::vector<std::string>& words) {
        const auto text = Read(file);
        // The whole content has to equal one of the words, so a line break at the end is enough
        // for a report. A missing file was already reported by Read.
        if (!text || std::find(words.begin(), words.end(), *text) != words.end()) return;
        std::string list;
        for (const std::string& w : words) list += (list.empty() ? "" : " or ") + Quoted(w);
        Bad(file, "", "should hold exactly " + list + ", nothing around it");
    }

    // A reward paid from a parameter file. `freeKind` is the one kind beyond currency and item
    // that the file knows (lives, no ads), if any.
    void Reward(const std::string& file, const std::string& row, int type, const std::string& id,
                std::optional<int> freeKind = std::nullopt) {
        if (type == 0) {
            // An unset catalogue means its file could not be read, and then no id can be called
            // wrong. An empty but set one makes each id wrong.
            if (currencies_ && !currencies_->count(id))
                Bad(file, row, "currency " + Quoted(id) + " is not in Vantor/currencies_params.json");
        } else if (type == 1) {
            if (items_ && !items_->count(id)) Bad(file, row, "item " + Quoted(id) + " is not in Vantor/items_params.json");
        } else if (type != freeKind) {
            // An empty freeKind differs from any number, so without one only types 0 and 1 pass.
            // Rewarded videos and the ladder hand in 2; the other callers hand in nothing.
            Bad(file, row, "reward type " + std::to_string(type) + " is unknown");
        }
    }

    // For fields that name a currency outright, with no reward type beside them. Stays silent
    // without a catalogue, as Reward does.
    void Currency(const std::string& file, const std::string& row, const std::string& id) {
        if (currencies_ && !currencies_->count(id))
            Bad(file, row, "currency " + Quoted(id) + " is not in Vantor/currencies_params.json");
    }

    void CheckCatalogues() {
        using Vantor::RemoteConfigParams;
        const std::string currenciesFile(RemoteConfigParams::file_currencies_params);
        if (auto currencies = Param<CurrenciesFile>(currenciesFile)) {
            // Makes the set exist before entries are added, so a catalogue that is read but empty
            // differs from one that could not be read.
            currencies_.emplace();
            for (size_t i = 0; i < currencies->defaultParams.size(); ++i) {
                const auto& c = currencies->defaultParams[i];
                currencies_->insert(c.id);
                Picture(currenciesFile, Entry("defaultParams", i) + ".icon", c.icon);
                Picture(currenciesFile, Entry("defaultParams", i) + ".shopScreenIcon", c.shopScreenIcon);
            }
            if (!currencies_->count(std::string(kHintCurrency)))
                Bad(currenciesFile, "defaultParams",
                    "no currency " + Quoted(kHintCurrency) + ", which hints are paid with");
        }

        const std::string itemsFile(RemoteConfigParams::file_items_params);
        // Comes after the currencies because each item names the currency it is sold for.
        if (auto items = Param<ItemsFile>(itemsFile)) {
            items_.emplace();
            const std::set<std::string> types(items->itemTypes.begin(), items->itemTypes.end());
            for (size_t i = 0; i < items->items.size(); ++i) {
                const auto& item = items->items[i];
                const std::string at = Entry("items", i);
                items_->insert(item.id);
                // Kept for CheckTexts, which asks for a translated name "item." + id for each of
                // them.
                itemIds_.push_back(item.id);
                Picture(itemsFile, at + ".icon", item.icon);
                Picture(itemsFile, at + ".shopScreenIcon", item.shopScreenIcon);
                Picture(itemsFile, at + ".purchasePopupIcon", item.purchasePopupIcon);
                if (!types.count(item.type)) Bad(itemsFile, at + ".type", "type " + Quoted(item.type) + " is not in itemTypes");
                Currency(itemsFile, at + ".currencyValue", item.currencyValue);
            }
        }

        const std::string levelsFile(RemoteConfigParams::file_levels_params);
        if (auto levels = Param<LevelsFile>(levelsFile)) {
            // Taken over even if it disagrees with the list below: it is the number of level files
            // CheckLevels will look for.
            maxLevels_ = levels->maxLevels;
            // A negative value is raised to zero first, since the cast would otherwise make it an
            // enormous count.
            if (levels->levels.size() != size_t(std::max(levels->maxLevels, 0)))
                Bad(levelsFile, "maxLevels",
                    "is " + std::to_string(levels->maxLevels) + " but levels has " +
                        std::to_string(levels->levels.size()) + " entries");
            for (size_t n = 0; n < levels->levels.size(); ++n) {
                const auto& sets = levels->levels[n].rewardSets;
                // Only the first set with condition type 0 is examined, and it must contain a
                // reward. Sets with other conditions may be absent or empty.
                const auto none = std::find_if(sets.begin(), sets.end(), [](const auto& s) { return s.condition.type == 0; });
                if (none == sets.end() || none->rewards.empty())
                    Bad(levelsFile, Entry("levels", n),
                        "level " + std::to_string(n + 1) + " has no None reward set with a reward");
                // The nested names lead to the exact entry, for example
                // "levels[0].rewardSets[1].rewards[0]". Indexes count from 0, so levels[0]
                // describes level 1.
                for (size_t s = 0; s < sets.size(); ++s)
                    for (size_t r = 0; r < sets[s].rewards.size(); ++r)
                        Reward(levelsFile, Entry(Entry(Entry("levels", n) + ".rewardSets", s) + ".rewards", r),
                               sets[s].rewards[r].type, sets[s].rewards[r].id);
            }
            for (size_t i = 0; i < levels->starSpriteParams.size(); ++i) {
                Picture(levelsFile, Entry("starSpriteParams", i) + ".lockedSprite", levels->starSpriteParams[i].lockedSprite);
                Picture(levelsFile, Entry("starSpriteParams", i) + ".unlockedSprite",
                        levels->starSpriteParams[i].unlockedSprite);
            }
        }

        const std::string objectivesFile(RemoteConfigParams::file_level_objectives_params);
        if (auto objectives = Param<ObjectivesFile>(objectivesFile))
            for (size_t i = 0; i < objectives->objectives.size(); ++i)
                Picture(objectivesFile, Entry("objectives", i) + ".texturePath", objectives->objectives[i].texturePath);

        // These three look up currencies and items, so they have to follow the two catalogues
        // above.
        CheckVideos();
        CheckAdsAndPurchases();
        CheckCalendars();

        const std::string livesFile(RemoteConfigParams::file_lives_params);
        if (auto lives = Param<LivesFile>(livesFile))
            if (lives->initialLives != kPlan.lives || lives->maxNormalLives != kPlan.lives ||
                lives->livesRefreshTimeInMinutes < kPlan.minLifeMinutes ||
                lives->livesRefreshTimeInMinutes > kPlan.maxLifeMinutes)
                Bad(livesFile, "", "want " + std::to_string(kPlan.lives) + " lives and " +
                                       std::to_string(kPlan.minLifeMinutes) + " to " +
                                       std::to_string(kPlan.maxLifeMinutes) + " minutes a life");

        const std::string wheelFile(RemoteConfigParams::file_level_complete_popup_params);
        if (auto wheel = Param<LevelCompletePopupFile>(wheelFile)) {
            // Judges only the sum: single prizes may have odds of zero as long as something is
            // left to draw from.
            const int odds = wheel->roulette1RewardOddsFactor + wheel->roulette2RewardOddsFactor +
                             wheel->roulette3RewardOddsFactor + wheel->roulette4RewardOddsFactor +
                             wheel->roulette5RewardOddsFactor + wheel->roulette6RewardOddsFactor +
                             wheel->roulette7RewardOddsFactor + wheel->roulette8RewardOddsFactor;
            if (odds <= 0) Bad(wheelFile, "", "the prize wheel's odds add up to nothing");
        }

        if (auto modules = Param<TemplateFile>("Vantor/template.json"))
            if (modules->activeModules.size() != kModuleKinds)
                Bad("Vantor/template.json", "activeModules",
                    "has " + std::to_string(modules->activeModules.size()) + " entries, want one per module kind (" +
                        std::to_string(kModuleKinds) + ")");

        const std::string languagesFile(RemoteConfigParams::file_languages_params);
        if (auto languages = Param<LanguagesFile>(languagesFile)) {
            translationFiles_ = languages->translationFiles;
            // Sorted in a copy, so the file may offer the languages in any order. A repeated,
            // absent or unknown number still makes the lists differ.
            auto offered = languages->availableLanguages;
            std::sort(offered.begin(), offered.end());
            if (offered != std::vector<int>{0, 1, 2, 3, 4, 5})
                Bad(languagesFile, "availableLanguages", "should offer each of the six languages once");
        }
    }

    void CheckVideos() {
        using Vantor::RemoteConfigParams;
        const std::string videosFile(RemoteConfigParams::file_rewarded_videos_params);
        // Stays unset when the placement file cannot be read, and `placement` below then reports
        // nothing.
        std::optional<std::set<std::string>> videos;
        if (auto file = Param<VideosFile>(videosFile)) {
            videos.emplace();
            for (size_t i = 0; i < file->rewardedVideos.size(); ++i) {
                const auto& video = file->rewardedVideos[i];
                videos->insert(video.id);
                for (size_t r = 0; r < video.rewards.size(); ++r)
                    Reward(videosFile, Entry(Entry("rewardedVideos", i) + ".rewards", r), video.rewards[r].type,
                           video.rewards[r].id, 2);
            }
            if (!videos->count(std::string(kHintVideo)))
                Bad(videosFile, "rewardedVideos", "no placement " + Quoted(kHintVideo) + ", which the video hint shows");
        }
        // An empty id is accepted as a feature without a video; only a named placement has to
        // exist.
        auto placement = [&](const std::string& file, const std::string& row, const std::string& id) {
            if (videos && !id.empty() && !videos->count(id))
                Bad(file, row, "placement " + Quoted(id) + " is not in " + videosFile);
        };
        for (std::string_view user : {RemoteConfigParams::file_free_coins_params, RemoteConfigParams::file_revive_popup_params,
                                      RemoteConfigParams::file_no_more_lives_popup_params,
                                      RemoteConfigParams::file_level_start_popup_params,
                                      RemoteConfigParams::file_level_complete_popup_params,
                                      RemoteConfigParams::file_daily_reward_popup_params}) {
            const std::string file(user);
            if (auto params = Param<VideoUserFile>(file)) {
                placement(file, "rewardedVideoId", params->rewardedVideoId);
                if (user == RemoteConfigParams::file_revive_popup_params ||
                    user == RemoteConfigParams::file_no_more_lives_popup_params)
                    Currency(file, "currencyId", params->currencyId);
            }
        }
        // Read here for the placements and once more in CheckCalendars for the rewards; if it
        // cannot be read, the first attempt reports it and the second is silent.
        const std::string ladderFile(RemoteConfigParams::file_ladder_rewards_params);
        if (auto ladder = Param<LadderRewardsFile>(ladderFile))
            for (size_t i = 0; i < ladder->ladders.size(); ++i)
                placement(ladderFile, Entry("ladders", i) + ".rewardedVideoId", ladder->ladders[i].rewardedVideoId);
    }

    void CheckAdsAndPurchases() {
        using Vantor::RemoteConfigParams;
        const std::string adsFile(RemoteConfigParams::file_ads_params);
        // Kept beyond the screen checks because the no-ads product can be judged only after the
        // purchases have been read.
        const auto ads = Param<AdsFile>(adsFile);
        if (ads) {
            auto ids = [](const std::vector<PlacementParam>& list) {
                std::set<std::string> out;
                for (const auto& p : list) out.insert(p.id);
                return out;
            };
            const auto interstitials = ids(ads->interstitialParams);
            const auto banners = ids(ads->bannerParams);
            const std::string gameScreen(RemoteConfigParams::file_game_screen_params);
            // Unlike the video placements, an empty id is not excused here: it is looked up like
            // another and reported if no placement has it.
            if (auto params = Param<GameScreenFile>(gameScreen); params && !interstitials.count(params->interstitialId))
                Bad(gameScreen, "interstitialId", Quoted(params->interstitialId) + " is not an interstitial placement");
            const std::string levelsScreen(RemoteConfigParams::file_levels_screen_params);
            if (auto params = Param<LevelsScreenFile>(levelsScreen); params && !banners.count(params->bannerId))
                Bad(levelsScreen, "bannerId", Quoted(params->bannerId) + " is not a banner placement");
        }

        const std::string iapFile(RemoteConfigParams::file_iap_params);
        const auto iap = Param<IapFile>(iapFile);
        // What follows compares with the product list, so without that list there is nothing to
        // judge.
        if (!iap) return;
        std::map<std::string, int> types;
        for (size_t i = 0; i < iap->inAppPurchases.size(); ++i) {
            const auto& entry = iap->inAppPurchases[i];
            const std::string at = Entry("inAppPurchases", i);
            // Maps product id to kind; when an id occurs twice, the later entry's kind stays.
            types[entry.iapId] = entry.iapType;
            Picture(iapFile, at + ".icon", entry.icon);
            if (entry.products.empty()) Bad(iapFile, at, entry.iapId + " pays nothing");
            for (size_t p = 0; p < entry.products.size(); ++p)
                Reward(iapFile, Entry(at + ".products", p), entry.products[p].productType, entry.products[p].productId);
        }
        if (ads && !ads->noAdsIAP.empty()) {
            const auto it = types.find(ads->noAdsIAP);
            // The product has to be in the list and have kind 1, the non-consumable one.
            if (it == types.end() || it->second != 1)
                Bad(adsFile, "noAdsIAP", Quoted(ads->noAdsIAP) + " is not a non-consumable product of " + iapFile);
        }
        const std::string shopFile(RemoteConfigParams::file_shop_screen_params);
        if (auto shop = Param<ShopFile>(shopFile))
            for (size_t r = 0; r < shop->rows.size(); ++r)
                for (size_t c = 0; c < shop->rows[r].iapItems.size(); ++c) {
                    const auto& card = shop->rows[r].iapItems[c];
                    if (!types.count(card.iapId))
                        Bad(shopFile, Entry(Entry("rows", r) + ".iapItems", c),
                            Quoted(card.iapId) + " is not in " + iapFile);
                    // The translations are checked last, so the title code is put aside for
                    // CheckTexts, which looks for it in "shop_screen". A card without a title
                    // needs no text.
                    if (!card.cardTitleId.empty()) neededTexts_.push_back({"shop_screen", card.cardTitleId});
                }
        const std::string popupFile(RemoteConfigParams::file_purchase_coins_popup_params);
        if (auto popup = Param<PurchaseCoinsFile>(popupFile)) {
            // Pairs the field names with their values so that one loop can check the four and
            // still name the right field. An empty id is reported too.
            const std::pair<const char*, const std::string*> slots[] = {
                {"iapId1", &popup->iapId1}, {"iapId2", &popup->iapId2}, {"iapId3", &popup->iapId3}, {"iapId4", &popup->iapId4}};
            for (const auto& [name, id] : slots)
                if (!types.count(*id)) Bad(popupFile, name, Quoted(*id) + " is not in " + iapFile);
        }
    }

    void CheckCalendars() {
        using Vantor::RemoteConfigParams;
        const std::string dailyFile(RemoteConfigParams::file_daily_rewards_params);
        if (auto daily = Param<DailyRewardsFile>(dailyFile)) {
            if (daily->days.size() != kPlan.calendarDays)
                Bad(dailyFile, "days", "has " + std::to_string(daily->days.size()) + " days, want " +
                                           std::to_string(kPlan.calendarDays));
            for (size_t d = 0; d < daily->days.size(); ++d) {
                const auto& rewards = daily->days[d].rewards;
                // A day needs at least one reward and at most as many as a card can show. Its
                // rewards are still looked up below, even when their number is wrong.
                if (rewards.empty() || rewards.size() > kPlan.maxCardRewards)
                    Bad(dailyFile, Entry("days", d),
                        "has " + std::to_string(rewards.size()) + " rewards, a card shows 1 to " +
                            std::to_string(kPlan.maxCardRewards));
                for (size_t r = 0; r < rewards.size(); ++r)
                    Reward(dailyFile, Entry(Entry("days", d) + ".rewards", r), rewards[r].rewardType, rewards[r].rewardId);
            }
        }
        const std::string ladderFile(RemoteConfigParams::file_ladder_rewards_params);
        if (auto ladder = Param<LadderRewardsFile>(ladderFile))
            for (size_t s = 0; s < ladder->ladders.size(); ++s)
                for (size_t r = 0; r < ladder->ladders[s].rewards.size(); ++r)
                    Reward(ladderFile, Entry(Entry("ladders", s) + ".rewards", r), ladder->ladders[s].rewards[r].rewardType,
                           ladder->ladders[s].rewards[r].rewardId, 2);
    }

    // ---- Levels.

    void CheckLevels() {
        // Without readable level settings the files themselves are counted from 1 up to the first
        // gap: with levels 1, 2 and 4 present the count is 2.
        int count = maxLevels_.value_or(0);
        if (!maxLevels_)  // no level settings: the level files there are
            while (engine::Exists(folders_.StreamingAssets() / ("Vantor/Levels/level_" + std::to_string(count + 1) + ".json")))
                ++count;
        // An object may be placed in one level only. The first level to use it is remembered so
        // that a later one can name it.
        std::map<std::string, int> firstLevel;
        for (int n = 1; n <= count; ++n) {
            const auto placed = CheckLevel(n);
            const std::string file = "Vantor/Levels/level_" + std::to_string(n) + ".json";
            for (const Placed& p : placed) {
                // emplace leaves an existing entry alone, so `it` points to the earlier level when
                // `first` is false. Repeats within one level do not get here, because CheckLevel
                // drops them.
                const auto [it, first] = firstLevel.emplace(p.id, n);
                if (!first) Bad(file, RowName(p.row), p.id + " is already in level " + std::to_string(it->second));
            }
            if (n == 1) CheckTutorial(file, placed);
        }
        // With no levels at all, each word object would otherwise be listed as unused.
        if (count == 0) return;
        for (const auto& [id, object] : objects_)
            if (object.kind == "object" && !firstLevel.count(id))
                Bad("Data/object.csv", RowName(object.row), "object " + id + " is in no level");
    }

    // The word objects of the level, in board order.
    std::vector<Placed> CheckLevel(int n) {
        const std::string file = "Vantor/Levels/level_" + std::to_string(n) + ".json";
        const auto text = Read(file);
        if (!text) return {};
        Vantor::Level::LevelGO level;
        try {
            level = engine::FromJson<Vantor::Level::LevelGO>(*text);
        } catch (const engine::JsonError& e) {
            Bad(file, e.Path(), "is not a level file: " + e.Reason());
            return {};
        }
        const std::string* table = Vantor::Level::SceneTableOf(level);
        // The rest of the check works on the scene table inside the level file, so without one
        // there is nothing to return.
        if (!table) {
            Bad(file, "boards[0].boardObjects[0][0]", "holds no scene table");
            return {};
        }
        if (level.levelNumber != n) Bad(file, "levelNumber", "is " + std::to_string(level.levelNumber));
        const std::string source = "Vantor/Levels/level_" + std::to_string(n) + ".csv";
        // Compares text for text with the source table, so an edit made on one side only shows up.
        // A missing source is reported by Read.
        if (auto csv = Read(source); csv && *csv != *table)
            Bad(file, "", "its scene table differs from " + source + ", which the level file tool writes it from");

        // Parsed directly and not through Table, so rows are not padded, and their length has to
        // be tested before cells are read.
        const auto rows = Vantor::CSVSerializer::ParseCSV(*table, ',');
        std::set<std::string> ids;
        std::vector<Placed> wordObjects;
        std::map<std::string, std::vector<std::string>> predecessors;
        std::vector<std::pair<Placed, std::array<double, 4>>> boxes;
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const std::string at = RowName(i);
            if (r.size() < 7) {
                Bad(file, at, "has " + std::to_string(r.size()) + " cells, want 7");
                continue;
            }
            const std::string& id = r[0];
            // From here to the numbers, a failed row is skipped whole and takes no part in the
            // overlap, cycle or count checks.
            if (!ids.insert(id).second) {
                Bad(file, at, id + " twice (ids are unique within a board)");
                continue;
            }
            const auto object = objects_.find(id);
            if (object == objects_.end()) {
                Bad(file, at, id + " is not in Data/object.csv");
                continue;
            }
            const auto x = Number(r[1]), y = Number(r[2]), z = Number(r[3]), scale = Number(r[4]);
            if (!x || !y || !z || !scale) {
                Bad(file, at, id + ": the position, depth or scale is not a number");
                continue;
            }
            const Object& o = object->second;
            // The drawn box in board pixels, y down: pictures scale about their bottom-left corner.
            const std::array<double, 4> box = {*x, *y + o.height * (1 - *scale), *x + o.width * *scale, *y + o.height};
            // Touching the edge is allowed; only a side beyond 0 or 1080 is reported.
            if (box[0] < 0 || box[1] < 0 || box[2] > kBoardPixels || box[3] > kBoardPixels)
                Bad(file, at, id + " reaches outside the board");
            if (o.kind == "object") {
                wordObjects.push_back({id, i});
                // Creates the entry even when the object waits for nothing. The keys of this map
                // are thereby the word objects of the level, and FindCycle can look up each of
                // them.
                auto& waits = predecessors[id];
                for (const std::string& piece : Split(r[5], ','))
                    if (!piece.empty()) waits.push_back(piece);
                // Measured on the scaled box: the picture of 300 x 400 at half size has a smaller
                // side of 150 and falls short of 180.
                if (std::min(box[2] - box[0], box[3] - box[1]) < kPlan.minTapSide)
                    Bad(file, at, id + " is too small to tap");
                CheckHelpers(file, at, id, r[6], o.word);
            }
            // Backgrounds are left out because they lie beneath the rest and would overlap with
            // everything.
            if (o.kind == "object" || o.kind == "character") boxes.push_back({{id, i}, box});
        }

        // Pieces naming no word object of this board are ignored by the game.
        for (const Placed& p : wordObjects) {
            // Needs a second pass, since an object may wait for one that stands further down in
            // the table.
            auto& waits = predecessors[p.id];
            std::vector<std::string> known;
            for (const std::string& piece : waits) {
                if (predecessors.count(piece)) known.push_back(piece);
                else Bad(file, RowName(p.row), p.id + " waits for " + Quoted(piece) + ", which is no word object of this level");
            }
            // Unknown names have to go before the search for cycles, which looks up each remaining
            // name with at().
            waits = std::move(known);
        }
        if (auto cycle = FindCycle(wordObjects, predecessors)) {
            // Cycles are made only of word objects, so the search finds an entry. The report goes
            // to the row of the first one in the path.
            const auto first = std::find_if(wordObjects.begin(), wordObjects.end(),
                                            [&](const Placed& p) { return p.id == cycle->front(); });
            std::string path;
            for (const std::string& id : *cycle) path += (path.empty() ? "" : " -> ") + id;
            Bad(file, RowName(first->row), "the predecessors form a cycle: " + path);
        }
        // Compares each pair once, with strict signs, so boxes that merely share an edge do not
        // overlap. The later of the two rows carries the report.
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                const auto& p = boxes[a].second;
                const auto& q = boxes[b].second;
                if (p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3])
                    Bad(file, RowName(boxes[b].first.row), boxes[a].first.id + " and " + boxes[b].first.id + " overlap");
            }
        if (wordObjects.size() < kPlan.minObjects || wordObjects.size() > kPlan.maxObjects)
            Bad(file, "", std::to_string(wordObjects.size()) + " word objects, want " + std::to_string(kPlan.minObjects) +
                              " to " + std::to_string(kPlan.maxObjects));
        return wordObjects;
    }

    // A cycle of "waits for", as the ids along it with the first repeated at the end.
    static std::optional<std::vector<std::string>> FindCycle(const std::vector<Placed>& order,
                                                             const std::map<std::string, std::vector<std::string>>& waits) {
        // A depth-first search: meeting an id that is still on the current path closes a cycle,
        // while a finished one cannot lead to a new cycle and is not walked again.
        std::map<std::string, int> state;  // 1 on the current path, 2 done
        std::vector<std::string> path;
        std::optional<std::vector<std::string>> cycle;
        // A lambda has no name for itself, so it is passed in as `self` to call itself.
        auto visit = [&](auto& self, const std::string& id) -> bool {
            if (state[id] == 2) return false;
            if (state[id] == 1) {
                // Cuts off the way that led to the cycle. If a waits for b, b for c and c for b,
                // the path is a, b, c and the result b, c, b.
                cycle.emplace(std::find(path.begin(), path.end(), id), path.end());
                cycle->push_back(id);
                return true;
            }
            state[id] = 1;
            path.push_back(id);
            for (const std::string& p : waits.at(id))
                if (self(self, p)) return true;
            // Reached only when no cycle was found from here; the path then again holds just the
            // objects still being followed.
            path.pop_back();
            state[id] = 2;
            return false;
        };
        // Starts in board order, so the same file reports the same cycle each time.
        for (const Placed& p : order)
            if (visit(visit, p.id)) return cycle;
        return std::nullopt;
    }

    // Given letters: groups "EN,1,4_DE,2" of a language code and 1-based positions.
    void CheckHelpers(const std::string& file, const std::string& row, const std::string& id, const std::string& helpers,
                      const std::string& wordId) {
        if (helpers.empty()) return;
        const auto word = words_.find(wordId);
        // "EN,1,4_DE,2" splits into "EN,1,4" and "DE,2": letters 1 and 4 of the English word and
        // letter 2 of the German one are given.
        for (const std::string& group : Split(helpers, '_')) {
            const auto parts = Split(group, ',');
            const std::string lang = Upper(parts[0]);
            if (parts.size() < 2 ||
                std::find(kLanguageCodes.begin(), kLanguageCodes.end(), lang) == kLanguageCodes.end()) {
                Bad(file, row, id + ": helper group " + Quoted(group) + " is not a language code and positions");
                continue;
            }
            // The form of the group has been judged by now. Positions need the word, and an object
            // without a known word gets its report elsewhere.
            if (word == words_.end()) continue;
            const std::string& text = word->second.at(lang);
            // Positions count decoded letters, so 2 in "MÜLL" means "Ü" and not the middle of its
            // bytes.
            const auto points = Decode(text);
            for (size_t k = 1; k < parts.size(); ++k) {
                const auto position = WholeNumber(parts[k]);
                // Positions start at 1. Zero, a minus sign and text that is no number are reported
                // in the same way as a position past the end.
                if (!position || *position < 1 || size_t(*position) > points.size())
                    Bad(file, row, id + ": helper position " + parts[k] + " lies outside the " + lang + " word " + Quoted(text));
                else if (points[size_t(*position) - 1] == ' ')
                    Bad(file, row, id + ": helper position " + parts[k] + " is a space of " + Quoted(text));
            }
        }
    }

    // Level 1 teaches the game: a few short words.
    void CheckTutorial(const std::string& file, const std::vector<Placed>& placed) {
        if (placed.size() != kPlan.tutorialObjects)
            Bad(file, "", "the tutorial level has " + std::to_string(placed.size()) + " word objects, want " +
                              std::to_string(kPlan.tutorialObjects));
        for (const Placed& p : placed) {
            // The ids come from CheckLevel, which places only objects it found in objects_, so
            // at() finds them.
            const auto word = words_.find(objects_.at(p.id).word);
            if (word == words_.end()) continue;
            for (std::string_view lang : kLanguageCodes) {
                const std::string& text = word->second.at(std::string(lang));
                if (Decode(text).size() > kPlan.tutorialWordLength)
                    Bad(file, RowName(p.row), p.id + ": " + std::string(lang) + " word " + Quoted(text) +
                                                  " is long for the tutorial");
            }
        }
    }

    // ---- Champions mode.

    void CheckChampions() {
        const std::string file = "Data/champions_league.csv";
        const auto rows = Table(file, 10);
        if (rows.empty()) return;
        Row head;
        for (size_t k = 4; k < 10; ++k) head.push_back(Upper(rows[0][k]));
        // Tells only about the six word columns; the names of the first four are not checked.
        if (head != Row(kLanguageCodes.begin(), kLanguageCodes.end()))
            Bad(file, RowName(0), "the word columns are not headed EN, ES, FR, DE, IT, PT");
        std::set<std::string> ids;
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const std::string at = RowName(i);
            const std::string& id = r[1];
            // Unlike in the word and object tables, a repeated row is still checked in full.
            if (!ids.insert(id).second) Bad(file, at, id + " twice");
            if (!IsHexColour(r[2])) Bad(file, at, id + ": colour " + Quoted(r[2]) + " is not RRGGBB");
            const auto decoys = WholeNumber(r[3]);
            if (!decoys) {
                Bad(file, at, id + ": decoys " + Quoted(r[3]) + " is not a whole number");
                // Skips the row's words and pictures as well, because the keyboards cannot be
                // sized without the decoys.
                continue;
            }
            for (size_t k = 0; k < kLanguageCodes.size(); ++k) {
                CheckWord(file, at, kLanguageCodes[k], r[k + 4]);
                if (!r[k + 4].empty()) CheckKeyboard(file, at, kLanguageCodes[k], r[k + 4], *decoys);
            }
            // The pictures of a word must be exactly square at the planned size in each of the
            // three folders.
            for (std::string_view folder : kChampionsFolders)
                Picture(file, at, std::string(folder) + "/" + id, {{kPlan.championsPictureSide, kPlan.championsPictureSide}});
        }
        // The header does not count. The table is not empty at this point, so the subtraction
        // cannot wrap.
        if (rows.size() - 1 < kPlan.championsWords)
            Bad(file, "", std::to_string(rows.size() - 1) + " words, want at least " + std::to_string(kPlan.championsWords));
    }

    // ---- Translations.

    void CheckTexts() {
        // File name to the codes it must hold, each with a flag for needing {0}. Three sources
        // fill it: the fixed list, the item ids and the shop's title codes.
        std::map<std::string, std::vector<std::pair<std::string, bool>>> needed;
        for (const TextCode& t : kTextCodes) needed[std::string(t.file)].push_back({std::string(t.code), t.formatted});
        for (const std::string& id : itemIds_) needed["items"].push_back({"item." + id, false});
        for (const auto& [file, code] : neededTexts_) needed[file].push_back({code, false});

        std::vector<std::string> files = translationFiles_;
        for (const auto& [name, codes] : needed)
            if (name != kLoadingTexts && std::find(files.begin(), files.end(), name) == files.end())
                Bad(std::string(Vantor::RemoteConfigParams::file_languages_params), "translationFiles",
                    "translation file " + name + " is not listed");
        // Added after the test for listed names, since this file is read by the loading screen and
        // is not expected in the list.
        files.emplace_back(kLoadingTexts);

        for (const std::string& name : files) {
            const std::string file = "Vantor/Languages/" + name + ".csv";
            const auto rows = Table(file, 7);
            if (rows.empty()) continue;
            Row head;
            // Header cells are compared without blanks, tabs and quotes around them; the words
            // inside have to match exactly.
            for (size_t k = 1; k < 7; ++k) head.push_back(Trimmed(rows[0][k], " \t\""));
            if (head != Row(kLanguageNames.begin(), kLanguageNames.end()))
                Bad(file, RowName(0), "the language columns are not English, Spanish, French, German, Italian, Portuguese");

            std::map<std::string, size_t> codes;
            for (size_t i = 1; i < rows.size(); ++i) {
                const Row& r = rows[i];
                const std::string at = RowName(i);
                // Keeps the first row of a code, and skips the texts of a repeated row because the
                // game does not get that far.
                if (!codes.emplace(r[0], i).second) {
                    Bad(file, at, "text code " + r[0] + " twice (the game stops reading the file there)");
                    continue;
                }
                // The English text sets the placeholders the other languages must have, in
                // whatever order their grammar wants.
                const auto holes = Placeholders(r[1]);
                for (size_t k = 1; k < 7; ++k) {
                    const std::string lang(kLanguageNames[k - 1]);
                    // Text made only of blanks counts as missing. Otherwise it must equal its
                    // trimmed form, so a line break at either end is reported too.
                    if (Trimmed(r[k], " \t\r\n").empty()) Bad(file, at, r[0] + ": no " + lang + " text");
                    else if (r[k] != Trimmed(r[k], " \t\r\n")) Bad(file, at, r[0] + ": the " + lang + " text has stray spaces");
                    if (k > 1 && Placeholders(r[k]) != holes)
                        Bad(file, at, r[0] + ": the " + lang + " text has other placeholders than the English one");
                }
            }
            // A file without required codes simply gets an empty list here; its rows have been
            // checked above all the same.
            for (const auto& [code, formatted] : needed[name]) {
                const auto row = codes.find(code);
                if (row == codes.end()) Bad(file, "", "missing text code " + code);
                else if (formatted && !Placeholders(rows[row->second][1]).count("{0}"))
                    Bad(file, RowName(row->second), code + ": needs {0}");
            }
        }
    }

    const engine::Folders& folders_;
    std::vector<ContentProblem> problems_;
    // Filled by CheckParameterFiles and by Param, and consulted before a parameter file is read or
    // a debug copy compared.
    std::set<std::string> unreadable_;  // reported missing or not JSON
    // Language code to the capitals of its alphabet, as code points. A language is absent when its
    // columns were not found.
    std::map<std::string, std::set<char32_t>> alphabets_;
    // Total key counts for which a layout row exists, whatever that row says about its keys per
    // row.
    std::set<long long> keyboardLengths_;
    bool keyboardsRead_ = false;
    std::map<std::string, std::map<std::string, std::string>> words_;  // id -> language code -> word
    bool wordsRead_ = false;
    // Object id to its first valid row; rows with unreadable numbers are not in here.
    std::map<std::string, Object> objects_;
    // Unset until the catalogue has been read, which the lookups take as "cannot tell" and not as
    // "no such id".
    std::optional<std::set<std::string>> currencies_, items_;
    std::vector<std::string> itemIds_;
    // Unset when the level settings could not be read; CheckLevels then counts the files instead.
    std::optional<int> maxLevels_;
    std::vector<std::string> translationFiles_;
    std::vector<std::pair<std::string, std::string>> neededTexts_;  // file, code
};

}  // namespace

// Builds a new Checker for each call, so findings and indexes do not carry over from one call to
// the next.
std::vector<ContentProblem> CheckContent(const engine::Folders& folders) { return Checker(folders).Run(); }

// Returns 0 when nothing was found, 1 when there are problems and 2 when the check could not run
// for lack of an asset folder. Main passes this on as the exit code of the process, so a build
// script can tell the three apart.
int RunContentCheck(engine::Runtime& runtime) {
    const auto* folders = runtime.TryGet<engine::Folders>();
    if (!folders) {
        std::fprintf(stderr, "content check: this run has no asset folder\n");
        return 2;
    }
    const auto problems = CheckContent(*folders);
    // Findings go to standard output in the order the steps made them, followed by the count; only
    // the failure to run at all goes to standard error.
    for (const ContentProblem& p : problems) std::printf("%s\n", p.ToString().c_str());
    std::printf("content: %zu problem%s in %s and %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                folders->StreamingAssets().c_str(), folders->Resources().c_str());
    return problems.empty() ? 0 : 1;
}
