/*
 * Arranges frames of given sizes on a sheet with power-of-two sides. packFrames adds the padding,
 * lists the possible sheet sizes from best to worst and tries them through packIntoBin. That
 * function feeds the pieces to a MaxRectsBin from large to small, and the bin chooses a spot and
 * updates its free space. If one piece finds no room, the attempt is dropped and the next sheet
 * size is tried.
 */
#include "tools/assetpack/RectPacker.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace quorvel::assetpack {
namespace {

bool contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect.
bool intersects(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Free space is kept as the set of maximal empty rectangles; they may overlap each other.
class MaxRectsBin {
  public:
    MaxRectsBin(int w, int h) { free_.push_back({0, 0, w, h}); }

    // Picks the free rectangle that leaves the least space on its tighter side, then on the other
    // side. A 30 by 20 piece leaves 2 and 44 in a 32 by 64 space but 10 and 5 in a 40 by 25 one;
    // since 2 is less than 5, the first wins. Pieces are not rotated.
    std::optional<PackRect> insert(int w, int h) {
        int bestShort = INT_MAX;
        int bestLong = INT_MAX;
        std::optional<PackRect> best;
        for (const auto& f : free_) {
            if (f.width < w || f.height < h) continue;
            const int dx = f.width - w;
            const int dy = f.height - h;
            const int shortSide = std::min(dx, dy);
            const int longSide = std::max(dx, dy);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                bestShort = shortSide;
                bestLong = longSide;
                best = PackRect{f.x, f.y, w, h};
            }
        }
        if (best) place(*best);
        return best;
    }

  private:
    // Replaces each free rectangle that the piece touches with up to four strips around it, at
    // full width or height. A 16 by 8 piece in the corner of an empty 64 by 64 bin leaves a right
    // strip of 48 by 64 and a lower one of 64 by 56, which overlap.
    void place(const PackRect& used) {
        std::vector<PackRect> next;
        next.reserve(free_.size() + 4);
        for (const auto& f : free_) {
            if (!intersects(f, used)) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.height});
            if (used.x + used.width < f.x + f.width)
                next.push_back(
                    {used.x + used.width, f.y, f.x + f.width - (used.x + used.width), f.height});
            if (used.y > f.y) next.push_back({f.x, f.y, f.width, used.y - f.y});
            if (used.y + used.height < f.y + f.height)
                next.push_back(
                    {f.x, used.y + used.height, f.width, f.y + f.height - (used.y + used.height)});
        }
        // Drop rectangles that another one contains (keep the first of two equal ones).
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool redundant = false;
            for (size_t j = 0; j < next.size() && !redundant; ++j) {
                if (i == j || !contains(next[j], next[i])) continue;
                const bool equal = contains(next[i], next[j]);
                // Equal rectangles contain each other. Dropping just the later one matters,
                // because otherwise both would go and their space would be lost.
                redundant = !equal || j < i;
            }
            if (!redundant) free_.push_back(next[i]);
        }
    }

    std::vector<PackRect> free_;
};

// Rounds up, so 300 gives 512 while 256 stays as it is. The cap at 1 << 30 ends the shifting
// before int overflows.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace

std::optional<std::vector<PackRect>> packIntoBin(const std::vector<PackRect>& sizes, int binWidth,
                                                 int binHeight) {
    // Large pieces first: they constrain the layout most. Ties keep input order, so the same
    // inputs always give the same sheet.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ma = std::max(sizes[a].width, sizes[a].height);
        const int mb = std::max(sizes[b].width, sizes[b].height);
        if (ma != mb) return ma > mb;
        return static_cast<long long>(sizes[a].width) * sizes[a].height >
               static_cast<long long>(sizes[b].width) * sizes[b].height;
    });
    MaxRectsBin bin(binWidth, binHeight);
    std::vector<PackRect> placed(sizes.size());
    for (size_t i : order) {
        auto r = bin.insert(sizes[i].width, sizes[i].height);
        if (!r) return std::nullopt;
        // Stored under the input index rather than the sorted one, so callers can match results to
        // their sizes.
        placed[i] = *r;
    }
    return placed;
}

std::optional<SheetLayout> packFrames(const std::vector<PackRect>& sizes, int padding,
                                      int maxSide) {
    if (padding < 0 || maxSide <= 0) return std::nullopt;
    std::vector<PackRect> padded;
    padded.reserve(sizes.size());
    long long area = 0;
    // Starting at 1 gives an empty input a valid result: a 1 by 1 sheet without frames.
    int widest = 1;
    int tallest = 1;
    for (const auto& s : sizes) {
        if (s.width <= 0 || s.height <= 0) return std::nullopt;
        if (s.width > maxSide || s.height > maxSide) return std::nullopt;
        // Padding goes on both sides of a frame, so neighbouring frames end up at least 2 *
        // padding apart.
        PackRect p{0, 0, s.width + 2 * padding, s.height + 2 * padding};
        area += static_cast<long long>(p.width) * p.height;
        widest = std::max(widest, p.width);
        tallest = std::max(tallest, p.height);
        padded.push_back(p);
    }
    if (widest > maxSide || tallest > maxSide) return std::nullopt;

    struct Candidate {
        int w, h;
    };
    std::vector<Candidate> candidates;
    for (int w = nextPowerOfTwo(widest); w <= maxSide; w <<= 1) {
        for (int h = nextPowerOfTwo(tallest); h <= maxSide; h <<= 1) {
            // Enough area is needed but does not prove that the pieces fit. Two padded pieces of
            // 100 by 100 need 20000, which rules out 128 by 128 with 16384; 256 by 128 comes next,
            // as the wider of two equal sheets.
            if (static_cast<long long>(w) * h >= area) candidates.push_back({w, h});
        }
    }
    // Smallest sheet first; among equal areas the squarer one, then the wider one.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         const long long aa = static_cast<long long>(a.w) * a.h;
                         const long long ab = static_cast<long long>(b.w) * b.h;
                         if (aa != ab) return aa < ab;
                         const int sa = std::abs(a.w - a.h);
                         const int sb = std::abs(b.w - b.h);
                         if (sa != sb) return sa < sb;
                         return a.w > b.w;
                     });
    for (const auto& c : candidates) {
        auto placed = packIntoBin(padded, c.w, c.h);
        if (!placed) continue;
        SheetLayout layout;
        layout.width = c.w;
        layout.height = c.h;
        layout.frames.reserve(placed->size());
        for (size_t i = 0; i < placed->size(); ++i) {
            // Moves from the padded cell to the frame inside it and gives back the size without
            // padding.
            layout.frames.push_back({(*placed)[i].x + padding, (*placed)[i].y + padding,
                                     sizes[i].width, sizes[i].height});
        }
        return layout;
    }
    return std::nullopt;
}

}  // namespace quorvel::assetpack
