#pragma once

#include <cstdint>

namespace engine {

// Seedable random source with its own mapping to ranges, so a seed gives the same game on every
// standard library.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // in [0, 1]

private:
    uint64_t s_[4]{};
};

}  // namespace engine
