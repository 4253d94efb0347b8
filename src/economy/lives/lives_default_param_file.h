#pragma once

#include <cstdint>

#include "platform/json/json.h"

namespace Vantor::Lives {

// The parameter file under the remote key "lives_params". The built-in values are those of
// the shipped file, used when no file can be read.
struct LivesDefaultParamFile {
    bool useLives = true;  // false: levels are free
    int32_t initialLives = 5;
    int32_t maxNormalLives = 5;  // the ceiling of regeneration
    int32_t maxTotalLives = 8;   // the ceiling of added lives
    int32_t livesRefreshTimeInMinutes = 25;
};
ENGINE_JSON_RECORD(LivesDefaultParamFile, useLives, initialLives, maxNormalLives, maxTotalLives, livesRefreshTimeInMinutes)

// The player's lives, stored under "key_lives_data". Times are server-clock ticks.
struct LivesGO {
    int32_t Lives = 0;
    int64_t NextLifeTime = 0;  // 0: no life pending
    bool HasUnlimitedLives = false;
    int64_t UnlimitedLivesTimeOut = 0;
    int64_t UnlimitedLivesTimeOnCache = 0;  // minutes granted while server time was unavailable
};
ENGINE_JSON_RECORD(LivesGO, Lives, NextLifeTime, HasUnlimitedLives, UnlimitedLivesTimeOut, UnlimitedLivesTimeOnCache)

}  // namespace Vantor::Lives
