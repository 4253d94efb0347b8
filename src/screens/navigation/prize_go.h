#pragma once

#include <cstdint>
#include <string>

namespace Vantor::Navigation {

enum class PrizeType : int32_t { Currency = 0, Item = 1 };

// One prize shown after a purchase, as the shop's prizes panel hands it to the balance tabs.
struct PrizeGO {
    PrizeType type = PrizeType::Currency;
    std::string prizeId;
    int64_t prizeAmount = 0;
};

}  // namespace Vantor::Navigation
