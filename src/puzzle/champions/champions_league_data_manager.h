#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Vantor::Puzzle {

// One word of the champions list.
struct ChampionsLeagueData {
    std::string id;  // also the name of its pictures
    engine::Color color = engine::Color::White();
    int extraLetters = 0;
    // Upper-case language code to the word, in the file's column order.
    std::vector<std::pair<std::string, std::string>> wordsDict;

    // The word in that language, else in the first language column; empty when it has none.
    const std::string& Word(std::string_view countryCode) const;
};

// The champions word list and the stored counter that walks through it and starts over after
// the last word.
class ChampionsLeagueDataManager : public engine::Component {
  public:
    static inline ChampionsLeagueDataManager* instance = nullptr;
    static constexpr const char* kWordsFile = "Data/champions_league.csv";
    static constexpr const char* kCurrentLevelKey = "champions_league_current_level";

    std::vector<ChampionsLeagueData> words;
    int32_t currLevel = 1;  // 1-based: the number of the word to play

    // Reads the list and the counter; runs when the component is created.
    void Init();
    // Tests read a list of their own.
    void Init(std::string_view csv);
    // The word of currLevel; null when the list is empty.
    const ChampionsLeagueData* GetWord() const;
    // Advances the counter, back to 1 after the last word, and stores it at once.
    void LevelComplete();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void StoreLevel();
};

// "FF8000" as an opaque colour; false when the text is not six hexadecimal digits.
bool ParseHexColor(std::string_view text, engine::Color& out);

}  // namespace Vantor::Puzzle
