/*
 * Puts nodes into motion through engine actions and keeps no state of its own: once a function
 * returns, the action running on the node carries the rest. Motions that shift a node do so
 * relative to where it stands, so the layout decides where things come to rest and the constants
 * only how far they travel. Callers combine the functions by giving them different nodes and
 * staggered delays.
 */
#include "game/dialogs/announce/FullScreenAnimationMoves.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace FullScreenAnimationMoves {

namespace {

constexpr float kRiseDistance = 50.0f;
constexpr float kHeaderDrop = 250.0f;
constexpr float kBeeDelayStep = 0.4f;
constexpr float kBeeLegDuration = 2.0f;

}  // namespace

void spinRadial(Node* radial) {
    if (!radial) return;
    radial->runAction(RepeatForever::create(RotateBy::create(2.0f, 90.0f)));
}

void growRadialContainer(Node* container, float delay, float scale) {
    if (!container) return;
    // Set at once rather than by the action, so the container stays unseen during the delay. Rays
    // spinning beneath it come into view already turning.
    container->setScale(0.0f);
    container->runAction(Sequence::create(DelayTime::create(delay),
                                          EaseSineOut::create(ScaleTo::create(0.3f, scale))));
}

void dropHeader(Node* header) {
    if (!header) return;
    // Lifted and then lowered by the same distance, so the header lands on its layout position:
    // one placed at y 700 starts at 950 and ends at 700.
    header->setPositionY(header->getPositionY() + kHeaderDrop);
    header->runAction(EaseBackOut::create(MoveBy::create(0.3f, {0.0f, -kHeaderDrop})));
}

void zoomTitleLogo(Node* logo) {
    if (!logo) return;
    logo->setScale(0.0f);
    logo->runAction(Sequence::create(DelayTime::create(0.2f),
                                     EaseBackOut::create(ScaleTo::create(0.3f, 1.0f))));
}

// The start scale is left to the caller. A node already at scale 1 only fades in and rises; one
// set to 0 beforehand grows as well.
void riseInto(Node* node, float delay) {
    if (!node) return;
    node->setOpacity(0);
    node->setPositionY(node->getPositionY() - kRiseDistance);
    node->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(EaseSineOut::create(ScaleTo::create(0.4f, 1.0f)), FadeTo::create(0.4f, 255),
                      EaseSineOut::create(MoveBy::create(0.4f, {0.0f, kRiseDistance})))));
}

void burstAfter(Node* particle, float delay) {
    if (!particle) return;
    // A node that is not a particle system is still hidden and shown again; only the stop and the
    // restart are left out.
    if (auto* system = dynamic_cast<ParticleSystem*>(particle)) system->stopSystem();
    particle->setVisible(false);
    particle->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([particle] {
                                             particle->setVisible(true);
                                             if (auto* system =
                                                     dynamic_cast<ParticleSystem*>(particle))
                                                 system->resetSystem();
                                         })));
}

void flyBees(Node* container) {
    if (!container) return;
    const auto& holders = container->getChildren();
    // The delay follows the holder's index, so the third one (i = 2) waits 0.8 s. A holder without
    // a child is skipped but still uses up its slot.
    for (std::size_t i = 0; i < holders.size(); ++i) {
        if (holders[i]->getChildren().empty()) continue;
        Node* bee = holders[i]->getChildren().front();
        bee->setVisible(false);
        // The two legs move by -50 and +50 across, which cancel, so the endless loop returns to
        // its starting point and does not drift.
        const BezierConfig out{{-50.0f, 0.0f}, {-12.5f, 12.5f}, {-37.5f, -12.5f}};
        const BezierConfig back{{50.0f, 0.0f}, {25.0f, 12.5f}, {37.5f, -12.5f}};
        // The forever flight starts from a call: a sequence runs only parts that end.
        bee->runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * kBeeDelayStep),
                                        Show::create(), CallFuncN::create([out, back](Node* self) {
                                            self->runAction(RepeatForever::create(Sequence::create(
                                                BezierBy::create(kBeeLegDuration, out),
                                                BezierBy::create(kBeeLegDuration, back))));
                                        })));
    }
}

void shakeNest(Node* stick) {
    if (!stick || stick->getChildren().empty()) return;
    Node* nest = stick->getChildren().front();
    // The steps add up to zero (10 - 20 + 10), so the nest does not wander however long it runs.
    // One shake takes 0.12 s and three take 0.36 s, which with the pause makes a cycle of 1.86 s.
    auto* shake = Sequence::create(MoveBy::create(0.03f, {0.0f, 10.0f}),
                                   MoveBy::create(0.06f, {0.0f, -20.0f}),
                                   MoveBy::create(0.03f, {0.0f, 10.0f}));
    nest->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(1.5f), Repeat::create(shake, 3))));
}

}  // namespace FullScreenAnimationMoves
