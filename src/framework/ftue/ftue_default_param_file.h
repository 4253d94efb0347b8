#pragma once

#include <cstdint>

#include "platform/json/json.h"

namespace Vantor::FTUE {

// "Vantor/ftue_params.json": the first level at which the first-time experience is over.
// The built-in record (1) keeps the experience off, since levels start at 1.
struct FTUEDefaultParamFile {
    int32_t ftueLevels = 1;
};
ENGINE_JSON_RECORD(FTUEDefaultParamFile, ftueLevels)

}  // namespace Vantor::FTUE
