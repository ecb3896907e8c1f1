#pragma once

namespace engine {
class Node;
}

// The motions the full-screen announcements share, each setting its node's start state and
// running its action; times count from the call (the dialog's open). A null node is skipped.
namespace FullScreenAnimationMoves {

// The rays: a quarter turn every 2 s, forever.
void spinRadial(engine::Node* radial);
// The rays' container grows from nothing to `scale` over 0.3 s (sine-out) after `delay`.
void growRadialContainer(engine::Node* container, float delay, float scale = 1.0f);
// The header drops from 250 above its place over 0.3 s (back-out).
void dropHeader(engine::Node* header);
// The title logo zooms from nothing after 0.2 s, over 0.3 s (back-out).
void zoomTitleLogo(engine::Node* logo);
// Transparent and 50 below its place, then over 0.4 s grows to scale 1 (sine-out), fades in
// and rises into place (sine-out), after `delay`.
void riseInto(engine::Node* node, float delay);
// A particle system held stopped and hidden, shown and restarted after `delay`.
void burstAfter(engine::Node* particle, float delay);
// Every child i of the container carries a bee (its first child) that appears after
// i x 0.4 s and flies a small figure, 2 s each way, forever.
void flyBees(engine::Node* container);
// The stick's first child (the nest) shakes three times every 1.5 s, forever.
void shakeNest(engine::Node* stick);

}  // namespace FullScreenAnimationMoves
