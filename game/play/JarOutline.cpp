#include "game/play/JarOutline.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/play/CustomPhysicsSprite.h"

namespace {

// Entry places keep a ball's rim this far inside the drawn edge: past the walls, which stand
// 8 units in from it, and their contact skin, so that a new ball does not start against a wall.
constexpr float kEntryClearance = 20;
// Spacing of the places looked at.
constexpr float kGridStep = 12;

}  // namespace

float JarOutline::depthInside(engine::Vec2 point) const {
    // Distance to a rounded rectangle: the corner circles' centres span an inner rectangle.
    const float qx = std::fabs(point.x - centre.x) - (kHalfWidth - kCornerRadius);
    const float qy = std::fabs(point.y - centre.y) - (kHalfHeight - kCornerRadius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    const float outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
    return kCornerRadius - outside;
}

std::optional<engine::Vec2> jarEntryPoint(const JarOutline& jar, engine::Vec2 start,
                                          const b2World& world, const b2Body* self) {
    const float r = JarOutline::kBallRadius;
    if (jar.depthInside(start) >= r) return std::nullopt;

    std::vector<engine::Vec2> others;
    others.reserve(64);
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b == self || b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
        const b2Vec2 p = b->GetPosition();
        others.push_back({p.x * CustomPhysicsSprite::kPointsPerMetre,
                          p.y * CustomPhysicsSprite::kPointsPerMetre});
    }

    // The start's own side of the jar, and its height brought within the jar.
    const float side = start.x < jar.centre.x ? -1.0f : 1.0f;
    const float reachY = JarOutline::kHalfHeight - r - kEntryClearance;
    const engine::Vec2 aim{jar.centre.x + side * (JarOutline::kHalfWidth - r - kEntryClearance),
                           std::clamp(start.y, jar.centre.y - reachY, jar.centre.y + reachY)};

    engine::Vec2 best = aim;
    float bestScore = std::numeric_limits<float>::max();
    float bestCover = std::numeric_limits<float>::max();
    const int columns = static_cast<int>(JarOutline::kHalfWidth / kGridStep);
    const int rows = static_cast<int>(JarOutline::kHalfHeight / kGridStep);
    for (int i = 0; i <= columns; ++i) {
        const float x = aim.x - side * static_cast<float>(i) * kGridStep;
        for (int j = -rows; j <= rows; ++j) {
            const engine::Vec2 p{x, jar.centre.y + static_cast<float>(j) * kGridStep};
            if (jar.depthInside(p) < r + kEntryClearance) continue;
            const float px = p.x - jar.centre.x, py = p.y - jar.centre.y;
            const float postReach = JarOutline::kPostRadius + r + kEntryClearance;
            if (px * px + py * py < postReach * postReach) continue;
            const float ax = p.x - aim.x, ay = p.y - aim.y;
            const float score = ax * ax + ay * ay;
            // No cover is below 0, so once the best place is clear (within the half-unit
            // tolerance) only a place nearer the aim can still take its place.
            if (score >= bestScore && bestCover <= 0.5f) continue;
            // Cover: how deep the nearest other ball would overlap a ball here. The nearest is
            // found on squared distances, so one root is taken per place, not one per ball.
            float nearest = std::numeric_limits<float>::max();
            for (const engine::Vec2& o : others) {
                const float dx = p.x - o.x, dy = p.y - o.y;
                nearest = std::min(nearest, dx * dx + dy * dy);
            }
            float cover = 0;
            if (!others.empty()) cover = std::max(cover, -(std::sqrt(nearest) - 2 * r));
            if (cover < bestCover - 0.5f ||
                (std::fabs(cover - bestCover) <= 0.5f && score < bestScore)) {
                best = p;
                bestCover = cover;
                bestScore = score;
            }
        }
    }
    return best;
}
