/*
 * Describes the shared level settings as JSON records: star settings, a pack version and the
 * rewards of each level. A level entry holds reward sets, and each set joins one condition with
 * the items it pays. The member defaults matter too: they form a record without levels or stars,
 * which LevelManager uses when the settings cannot be read.
 */
#pragma once

// "levels_params": the settings shared by every level.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace Vantor::Level {

struct StarSpriteParam {
    std::string lockedSprite;
    std::string unlockedSprite;
};
ENGINE_JSON_RECORD(StarSpriteParam, lockedSprite, unlockedSprite)

struct LevelsDefaultParamFile {
    enum class RewardType : int32_t { Currency = 0, Item = 1 };
    enum class ConditionType : int32_t { None = 0, Score = 1, Time = 2 };

    struct ConditionParam {
        ConditionType type = ConditionType::None;
        int64_t value = 0;
    };
    struct RewardItemParam {
        RewardType type = RewardType::Currency;
        std::string id;  // a currency id or an item id
        int64_t amount = 0;
    };
    struct RewardSetParam {
        ConditionParam condition;
        std::vector<RewardItemParam> rewards;
    };
    struct LevelDefaultParamFile {
        std::vector<RewardSetParam> rewardSets;
    };

    int32_t maxLevels = 0;
    bool hasStars = false;
    std::string starsParamId;
    // LevelManager loads sprites for this many stars but stores progress for at most three of
    // them.
    int32_t totalStars = 3;
    // Indexed by star from 0, so the first entry belongs to star 1; a star without an entry gets
    // no sprites.
    std::vector<StarSpriteParam> starSpriteParams;
    int32_t levelsVersionCode = 0;
    std::vector<LevelDefaultParamFile> levels;  // entry i for level i + 1
};
ENGINE_JSON_RECORD(LevelsDefaultParamFile::ConditionParam, type, value)
ENGINE_JSON_RECORD(LevelsDefaultParamFile::RewardItemParam, type, id, amount)
ENGINE_JSON_RECORD(LevelsDefaultParamFile::RewardSetParam, condition, rewards)
ENGINE_JSON_RECORD(LevelsDefaultParamFile::LevelDefaultParamFile, rewardSets)
ENGINE_JSON_RECORD(LevelsDefaultParamFile, maxLevels, hasStars, starsParamId, totalStars, starSpriteParams,
                   levelsVersionCode, levels)

using RewardSetParam = LevelsDefaultParamFile::RewardSetParam;
using RewardItemParam = LevelsDefaultParamFile::RewardItemParam;

const char* ToString(LevelsDefaultParamFile::RewardType type);

}  // namespace Vantor::Level
