#pragma once

// "level_objectives_params": the objectives a level may show, each with its picture.

#include <string>
#include <vector>

#include "platform/json/json.h"

namespace Vantor::Level {

struct GameLevelObjective {
    std::string objectiveId;
    std::string texturePath;  // a picture of the resource folder
};
ENGINE_JSON_RECORD(GameLevelObjective, objectiveId, texturePath)

struct GameLevelObjectivesParamFile {
    bool hasObjectives = false;
    std::vector<GameLevelObjective> objectives;
};
ENGINE_JSON_RECORD(GameLevelObjectivesParamFile, hasObjectives, objectives)

// The record by its remote key; none (no objectives), after an error line, when it cannot be read.
GameLevelObjectivesParamFile ReadLevelObjectivesParams();

}  // namespace Vantor::Level
