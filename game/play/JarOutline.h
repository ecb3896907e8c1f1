#pragma once

#include <optional>

#include "engine/core/Math.h"

class b2Body;
class b2World;

// The inner edge of the jar picture "GameMainScene_BG.png" (640 x 800, its inner rounded
// rectangle 600 x 700 with corners of radius 130), placed around the jar node's position in
// the balls container's design units. The jar's walls in "Physics/GameMainScenePhysics.plist"
// run just inside this edge, closed all round.
struct JarOutline {
    static constexpr float kHalfWidth = 300;
    static constexpr float kHalfHeight = 350;
    static constexpr float kCornerRadius = 130;
    // The ball circle's radius and the post under the hole, as in the physics shapes.
    static constexpr float kBallRadius = 50;
    static constexpr float kPostRadius = 62;

    engine::Vec2 centre{320, 480};

    // How far a point lies inside the edge (negative: outside by that much).
    float depthInside(engine::Vec2 point) const;
};

// Where a ball that is to start at `start` enters the jar. A ball whose circle lies inside the
// edge keeps its start (nullopt). One that would start across or beyond the wall (a refill,
// which the play sets just beyond the screen's edge, or a start ball at the spiral's rim)
// enters at the free place inside the wall nearest to its start on the same side, free meaning
// clear of every other enabled ball body of `world` but `self`; when no place is free, the one
// least covered.
std::optional<engine::Vec2> jarEntryPoint(const JarOutline& jar, engine::Vec2 start,
                                          const b2World& world, const b2Body* self);
