#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"

namespace engine {

using Path2D = std::vector<Vec2>;

struct OutlineOptions {
    uint8_t alphaThreshold = 25;  // a pixel is solid above this alpha
    float tolerance = 1.0f;       // pixels an outline may stray from the pixel edges
    int maxPointsPerPath = 64;    // the tolerance grows until every path fits
    int maxPaths = 12;            // the largest islands and holes are kept
    float minArea = 4;            // pixels; specks smaller than this are dropped
};

// The outlines of a picture's solid area, in pixel corners (origin top-left, y down): one
// closed path per island and per hole, largest first. Diagonal neighbours count as touching.
std::vector<Path2D> TraceOutline(const AlphaMask& mask, const OutlineOptions& options = {});

// Even-odd: inside an island and not in one of its holes.
bool PathsContain(std::span<const Path2D> paths, Vec2 point);
float SignedArea(std::span<const Vec2> path);

}  // namespace engine
