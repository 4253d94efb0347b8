#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "presentation/language/language.h"

namespace Vantor::Puzzle {

// The two-letter code under which words, decoy letters and predefined letters are looked up.
class OrvelloLanguageManager {
public:
    static constexpr const char* DEFAULT_COUNTRY_CODE = "EN";
    static const std::map<Language::Language, std::string>& COUTRY_CODES();
    // The code of the game language; "EN" without a language module.
    static std::string GetCountryCode();
};

// The object and word tables, loaded once and kept across scene changes.
class GameDataManager : public engine::Component {
public:
    using Row = std::vector<std::string>;
    static inline GameDataManager* instance = nullptr;

    static constexpr const char* kObjectsFile = "Data/object.csv";
    static constexpr const char* kWordsFile = "Data/word.csv";

    std::vector<Row> objectsData;
    std::vector<Row> wordsData;

    void Init();
    // Tests fill the tables directly.
    void Init(std::string_view objectsCsv, std::string_view wordsCsv);

    const Row* ObjectData(std::string_view id) const;
    const Row* WordData(std::string_view id) const;
    // The word in that language (header matched case-insensitively, the rightmost match wins).
    std::optional<std::string> Word(const std::optional<std::string>& wordId,
                                    const std::optional<std::string>& language) const;
    int ExtraLetters(const std::optional<std::string>& wordId) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Case-insensitive comparison of ASCII codes ("en" and "EN").
bool SameCode(std::string_view a, std::string_view b);

}  // namespace Vantor::Puzzle
