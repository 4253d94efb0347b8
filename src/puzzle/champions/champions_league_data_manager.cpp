/*
 * Parses the champions word table and walks through it with a 1-based counter kept in the settings
 * store. Awake claims the shared instance and loads; Init fills the list first, because the
 * counter is checked against its size. GetWord maps the counter to an entry and LevelComplete
 * moves it on. A row without enough cells or an id is dropped, while a bad colour or decoy count
 * only falls back to a default.
 */
#include "puzzle/champions/champions_league_data_manager.h"

#include <cctype>
#include <charconv>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"
#include "presentation/csv/csv_serializer.h"

namespace Vantor::Puzzle {

namespace {

// Content colour for a cell that is not a colour: the paper of the game's screens.
constexpr engine::Color kFallbackColor = engine::Color::Rgb(255, 244, 226);

std::string Upper(std::string_view text) {
    std::string out(text);
    // The unsigned char cast is required: toupper is undefined for negative char values other than
    // EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool ParseHexColor(std::string_view text, engine::Color& out) {
    if (text.size() != 6) return false;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* begin = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(begin, begin + 2, channels[i], 16);
        // from_chars stops at the first character it cannot use, so "1G" would pass as 1 without
        // the end check. "FF8000" gives 255, 128, 0.
        if (error != std::errc() || end != begin + 2) return false;
    }
    // Written only after all three channels parse, so a failure leaves the caller's colour
    // untouched.
    out = engine::Color::Rgb(channels[0], channels[1], channels[2]);
    return true;
}

const std::string& ChampionsLeagueData::Word(std::string_view countryCode) const {
    static const std::string kNone;
    const std::string code = Upper(countryCode);
    // A language that is listed with an empty cell returns that empty text, not the first column's
    // word, so callers must check for it.
    for (const auto& [language, word] : wordsDict)
        if (language == code) return word;
    return wordsDict.empty() ? kNone : wordsDict.front().second;
}

void ChampionsLeagueDataManager::Awake() {
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
    Init();
}

void ChampionsLeagueDataManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving instance.
    if (instance == this) instance = nullptr;
}

void ChampionsLeagueDataManager::Init() {
    const auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kWordsFile);
    if (!text) engine::LogError(std::string("The champions word list ") + kWordsFile + " could not be read");
    // An unreadable file is treated as empty text: the list ends up empty and GetWord returns
    // null.
    Init(text.value_or(""));
}

void ChampionsLeagueDataManager::Init(std::string_view csv) {
    words.clear();
    const auto rows = CSVSerializer::ParseCSV(csv, ',');
    std::vector<std::string> languages;
    // Languages start at column 4, after the id, colour and decoy count in columns 1 to 3; column
    // 0 is not read.
    if (!rows.empty())
        for (size_t c = 4; c < rows[0].size(); ++c) languages.push_back(Upper(rows[0][c]));

    auto rowError = [](size_t r, const std::string& what) {
        // Row numbers count the header as row 0.
        engine::LogError(std::string(kWordsFile) + ", row " + std::to_string(r) + ": " + what);
    };
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        // This check also makes the fixed accesses to cells 1 to 3 below valid.
        if (row.size() < 5 || row[1].empty()) {
            rowError(r, "an id, a colour, a number of decoys and a word are needed; the row is skipped");
            continue;
        }
        ChampionsLeagueData data;
        data.id = row[1];
        if (!ParseHexColor(row[2], data.color)) {
            rowError(r, "the colour \"" + row[2] + "\" is not RRGGBB; the paper colour is used");
            data.color = kFallbackColor;
        }
        const std::string& decoys = row[3];
        const auto [end, error] =
            std::from_chars(decoys.data(), decoys.data() + decoys.size(), data.extraLetters);
        if (error != std::errc() || end != decoys.data() + decoys.size()) {
            rowError(r, "the number of decoys \"" + decoys + "\" is not a whole number; none are added");
            // The reset matters for text such as "3x", where from_chars has already stored 3.
            data.extraLetters = 0;
        }
        // Cells beyond the header's languages are ignored; a short row simply lacks the last
        // languages, and Word then falls back to the first.
        for (size_t c = 4; c < row.size() && c - 4 < languages.size(); ++c)
            data.wordsDict.emplace_back(languages[c - 4], row[c]);
        words.push_back(std::move(data));
    }

    auto* store = runtime().TryGet<engine::SettingsStore>();
    // With an empty list the range check below is skipped, so a table that failed to load does not
    // overwrite the player's stored progress.
    currLevel = store ? store->GetInt(kCurrentLevelKey, 1) : 1;
    // A counter left beyond the list (the list was shortened) starts the list over.
    if (!words.empty() && (currLevel < 1 || currLevel > static_cast<int32_t>(words.size()))) {
        engine::LogWarning("Warning: the stored champions level " + std::to_string(currLevel) +
                           " is outside the " + std::to_string(words.size()) + " words of " + kWordsFile +
                           "; it starts over at 1");
        currLevel = 1;
        StoreLevel();
    }
}

const ChampionsLeagueData* ChampionsLeagueDataManager::GetWord() const {
    // Covers the empty list too, as 1 > 0. The pointer refers into words and dangles once Init
    // rebuilds the list.
    if (currLevel < 1 || currLevel > static_cast<int32_t>(words.size())) return nullptr;
    return &words[static_cast<size_t>(currLevel - 1)];
}

void ChampionsLeagueDataManager::LevelComplete() {
    currLevel += 1;
    // With three words the counter runs 1, 2, 3, 1.
    if (currLevel > static_cast<int32_t>(words.size())) currLevel = 1;
    StoreLevel();
}

void ChampionsLeagueDataManager::StoreLevel() {
    // Without a store the counter still advances, but only in memory.
    if (auto* store = runtime().TryGet<engine::SettingsStore>()) {
        store->SetInt(kCurrentLevelKey, currLevel);
        store->Save();
    }
}

}  // namespace Vantor::Puzzle
