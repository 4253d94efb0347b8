/*
 * Loads the object and word tables from CSV text and answers lookups by row id and column header;
 * it also turns the game language into a two-letter code. Word and ExtraLetters cross a column
 * found in row 0 with a row found by WordData, and a missing table, row, column or cell yields
 * nullopt or 0. The row pointers handed out point into the tables, so they must not be kept across
 * another Init.
 */
#include "puzzle/game_data_manager.h"

#include <charconv>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "presentation/csv/csv_serializer.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Puzzle {

const std::map<Language::Language, std::string>& OrvelloLanguageManager::COUTRY_CODES() {
    static const std::map<Language::Language, std::string> codes{
        {Language::Language::English, "EN"}, {Language::Language::Spanish, "ES"}, {Language::Language::French, "FR"},
        {Language::Language::German, "DE"},  {Language::Language::Italian, "IT"}, {Language::Language::Portuguese, "PT"},
    };
    return codes;
}

std::string OrvelloLanguageManager::GetCountryCode() {
    auto* languages = Language::LanguageActionManager::instance;
    if (!languages) return DEFAULT_COUNTRY_CODE;
    const auto& codes = COUTRY_CODES();
    auto it = codes.find(languages->GetLanguage());
    // A language without an entry in the map is treated as English.
    return it == codes.end() ? DEFAULT_COUNTRY_CODE : it->second;
}

bool SameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, independent of the locale: 'E' (69) becomes 'e' (101), and other
        // bytes are compared as they are.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void GameDataManager::Awake() {
    // The duplicate returns before Init, so the tables are not read a second time.
    if (instance && instance != this) {
        element().Destroy();
        return;
    }
    instance = this;
    Init();
}

void GameDataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameDataManager::Init() {
    const auto objects = VantorStreamingAssetsHelper::readStreamingAssetFileData(kObjectsFile);
    const auto words = VantorStreamingAssetsHelper::readStreamingAssetFileData(kWordsFile);
    if (!objects) engine::LogError(std::string("The object table ") + kObjectsFile + " could not be read");
    if (!words) engine::LogError(std::string("The word table ") + kWordsFile + " could not be read");
    // An unreadable file counts as empty text, so the other table still loads and lookups simply
    // find nothing.
    Init(objects.value_or(""), words.value_or(""));
}

void GameDataManager::Init(std::string_view objectsCsv, std::string_view wordsCsv) {
    objectsData = CSVSerializer::ParseCSV(objectsCsv, ',');
    wordsData = CSVSerializer::ParseCSV(wordsCsv, ',');
}

namespace {
// The first row with the id wins. Empty rows are skipped before their first cell is read.
const GameDataManager::Row* FindRow(const std::vector<GameDataManager::Row>& rows, std::string_view id) {
    for (const auto& row : rows)
        if (!row.empty() && row[0] == id) return &row;
    return nullptr;
}

// The rightmost header cell that matches.
std::optional<size_t> Column(const GameDataManager::Row& header, std::string_view name, bool anyCase) {
    // The loop runs on after a match: in the header id, EN, FR, en a search for EN that ignores
    // case gives 3, not 1.
    std::optional<size_t> found;
    for (size_t i = 0; i < header.size(); ++i)
        if (anyCase ? SameCode(header[i], name) : header[i] == name) found = i;
    return found;
}
}  // namespace

const GameDataManager::Row* GameDataManager::ObjectData(std::string_view id) const { return FindRow(objectsData, id); }

const GameDataManager::Row* GameDataManager::WordData(std::string_view id) const {
    // Row 0 is the header.
    for (size_t i = 1; i < wordsData.size(); ++i)
        if (!wordsData[i].empty() && wordsData[i][0] == id) return &wordsData[i];
    return nullptr;
}

std::optional<std::string> GameDataManager::Word(const std::optional<std::string>& wordId,
                                                 const std::optional<std::string>& language) const {
    // The test for an empty table protects the header access that follows.
    if (!wordId || !language || wordsData.empty()) return std::nullopt;
    const auto column = Column(wordsData[0], *language, true);
    const Row* row = WordData(*wordId);
    // A row may be shorter than the header: column 5 in a row of four cells gives no word.
    if (!column || !row || *column >= row->size()) return std::nullopt;
    return (*row)[*column];
}

int GameDataManager::ExtraLetters(const std::optional<std::string>& wordId) const {
    if (!wordId || wordsData.empty()) return 0;
    const auto column = Column(wordsData[0], "extra_letters", false);
    const Row* row = WordData(*wordId);
    if (!column || !row || *column >= row->size()) return 0;
    const std::string& cell = (*row)[*column];
    int n = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), n);
    // The whole cell must be a number that fits an int: "3" gives 3, while "3x", " 3" and an empty
    // cell give 0.
    return error == std::errc() && end == cell.data() + cell.size() ? n : 0;
}

}  // namespace Vantor::Puzzle
