/*
 * Turns the solid pixels of an alpha mask into closed polygons and tests points against them.
 * Tracing walks the edges between solid and empty pixels, giving one loop per island or hole;
 * small loops are then dropped, the rest ordered by area, capped in number and simplified. Islands
 * and holes run in opposite directions, so their signed areas differ in sign, while the point test
 * counts crossings and needs no direction.
 */
#include "platform/scene2d/outline.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

// Directions of travel along pixel edges, y down: right, down, left, up. Walking an outline
// keeps the solid pixels on the right hand.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// Works on pixel corners, not pixels: a 3x2 mask has 4x3 corners. used_ holds four bits per
// corner, one for each direction already walked from it.
class Tracer {
public:
    Tracer(const AlphaMask& mask, uint8_t threshold)
        : mask_(mask), threshold_(threshold), used_(size_t(mask.width + 1) * size_t(mask.height + 1), 0) {}

    std::vector<Path2D> Trace() {
        std::vector<Path2D> loops;
        for (int y = 0; y <= mask_.height; ++y)
            for (int x = 0; x <= mask_.width; ++x)
                for (unsigned open; (open = Outgoing(x, y) & ~unsigned(used_[Index(x, y)])) != 0;)
                    loops.push_back(Walk(x, y, std::countr_zero(open)));
        return loops;
    }

private:
    bool Solid(int x, int y) const {
        // Everything outside the mask is empty, so shapes touching the border still get closed
        // outlines.
        return x >= 0 && y >= 0 && x < mask_.width && y < mask_.height && mask_.at(x, y) > threshold_;
    }
    size_t Index(int x, int y) const { return size_t(y) * size_t(mask_.width + 1) + size_t(x); }

    // Bit d set: an outline edge leaves corner (x, y) in direction d.
    unsigned Outgoing(int x, int y) const {
        const bool tl = Solid(x - 1, y - 1), tr = Solid(x, y - 1), bl = Solid(x - 1, y), br = Solid(x, y);
        // An edge exists where the pixel on its right hand is solid and the one on its left is
        // not. A lone pixel at (0, 0) gives right at (0, 0), down at (1, 0), left at (1, 1) and up
        // at (0, 1).
        return unsigned(br && !tr) | unsigned(bl && !br) << 1 | unsigned(tl && !bl) << 2 | unsigned(tr && !tl) << 3;
    }

    // At a corner where two solid pixels meet diagonally both ways out are open; turning left
    // goes on around the diagonal neighbour, so they form one island.
    int Next(int x, int y, int arrivedIn) const {
        const unsigned out = Outgoing(x, y);
        // More than one bit set means a diagonal meeting. Adding 3 modulo 4 turns left: arriving
        // rightwards (0) leaves upwards (3).
        if ((out & (out - 1)) != 0) return (arrivedIn + 3) % 4;
        for (int d = 0; d < 4; ++d)
            if (out >> d & 1) return d;
        return -1;
    }

    Path2D Walk(int sx, int sy, int sd) {
        Path2D points;
        int x = sx, y = sy, d = sd, previous = -1;
        // The limit is every direction of every corner, so the walk is bounded.
        for (size_t steps = 0; steps < used_.size() * 4; ++steps) {
            used_[Index(x, y)] |= uint8_t(1u << d);
            // Only turns are stored, so a straight run of any length costs one point.
            if (d != previous) points.push_back({float(x), float(y)});
            previous = d;
            x += kDx[d];
            y += kDy[d];
            const int next = Next(x, y, d);
            if (next < 0 || (x == sx && y == sy && next == sd)) break;
            d = next;
        }
        return points;
    }

    const AlphaMask& mask_;
    uint8_t threshold_;
    std::vector<uint8_t> used_;
};

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    if (len2 <= 0) return ap.Length();
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f);
    return (p - (a + ab * t)).Length();
}

// Marks the points to keep between first and last, leaving the ends to the caller. Indices wrap,
// so last may equal the path's size and then means point 0, which closes the loop.
void Simplify(const Path2D& in, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
    float worst = 0;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const float d = DistanceToSegment(in[i % in.size()], in[first % in.size()], in[last % in.size()]);
        if (d > worst) worst = d, at = i;
    }
    if (worst <= tolerance) return;
    keep[at % in.size()] = true;
    Simplify(in, first, at, tolerance, keep);
    Simplify(in, at, last, tolerance, keep);
}

// Douglas-Peucker on a closed path: split at the point farthest from the first, simplify both
// halves.
Path2D SimplifyClosed(const Path2D& path, float tolerance) {
    const size_t n = path.size();
    if (n <= 3) return path;
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < n; ++i)
        if (float d = (path[i] - path[0]).Length(); d > best) best = d, far = i;
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    Simplify(path, 0, far, tolerance, keep);
    Simplify(path, far, n, tolerance, keep);
    Path2D out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(path[i]);
    return out;
}

}  // namespace

float SignedArea(std::span<const Vec2> path) {
    // The shoelace sum, in double to limit rounding on large outlines. With y down, a lone pixel
    // walked clockwise gives 2 / 2 = 1, and holes come out negative.
    double sum = 0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const Vec2 a = path[i], b = path[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(sum / 2);
}

std::vector<Path2D> TraceOutline(const AlphaMask& mask, const OutlineOptions& options) {
    if (mask.width <= 0 || mask.height <= 0 || mask.alpha.size() < size_t(mask.width) * size_t(mask.height)) return {};
    std::vector<Path2D> loops = Tracer(mask, options.alphaThreshold).Trace();
    // The absolute value lets small holes go as well as small islands.
    std::erase_if(loops, [&](const Path2D& p) { return std::abs(SignedArea(p)) < options.minArea; });
    // Largest first: a hole is always smaller than the island around it, so capping the count
    // never keeps a hole without its island.
    std::stable_sort(loops.begin(), loops.end(), [](const Path2D& a, const Path2D& b) {
        return std::abs(SignedArea(a)) > std::abs(SignedArea(b));
    });
    if (options.maxPaths > 0 && loops.size() > size_t(options.maxPaths)) loops.resize(size_t(options.maxPaths));
    for (Path2D& loop : loops) {
        Path2D simple = SimplifyClosed(loop, options.tolerance);
        // Each retry starts from the full loop, so errors do not pile up; the tolerance grows 1,
        // 1.5, 2.25 and so on. A point limit below 3 turns the cap off.
        for (float tolerance = options.tolerance * 1.5f;
             options.maxPointsPerPath >= 3 && simple.size() > size_t(options.maxPointsPerPath); tolerance *= 1.5f)
            simple = SimplifyClosed(loop, tolerance);
        loop = std::move(simple);
    }
    // Simplifying can leave only the first point and the farthest one, which enclose nothing.
    std::erase_if(loops, [](const Path2D& p) { return p.size() < 3; });
    return loops;
}

bool PathsContain(std::span<const Path2D> paths, Vec2 p) {
    bool inside = false;
    for (const Path2D& path : paths)
        for (size_t i = 0, n = path.size(), j = n - 1; i < n; j = i++) {
            const Vec2 a = path[i], b = path[j];
            // Flips for each edge crossed to the right of the point, so a point in a hole flips
            // for the island and again for the hole. The uneven comparison counts a shared corner
            // once and rules out horizontal edges, so the division is never by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
    return inside;
}

}  // namespace engine
