/*
 * Checks the action system by advancing nodes through known amounts of time and comparing
 * position, rotation, scale, opacity and callback logs with values worked out by hand. Many tests
 * drive a local ActionManager directly, so only their own update calls move time. The two on scene
 * membership and self-removal go through the director, because there entering, leaving and cleanup
 * decide whether an action runs. One composite sequence is shared by the tests on tick size and on
 * part boundaries.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using ActionsTest = test::DirectorTest;

// Built fresh for each run so that two runs can be compared: every kind of seam (interval to
// instant, spawn of unequal parts, nested repeat of a sequence).
Action* busySequence(std::vector<std::string>* log) {
    // Timeline in seconds: the move ends at 0.25 and logs "a"; the spawn lasts as long as its
    // longer part, to 0.55; three rounds of 0.1 end at 0.85 and log "b"; the last move ends at
    // 1.05. The log is held by pointer, so it must outlive the action.
    return Sequence::create(
        MoveBy::create(0.25f, {100, 0}), CallFunc::create([log] { log->push_back("a"); }),
        Spawn::create(ScaleTo::create(0.3f, 2.0f), FadeTo::create(0.1f, 0)),
        Repeat::create(
            Sequence::create(RotateBy::create(0.05f, 10), DelayTime::create(0.05f), nullptr), 3),
        CallFunc::create([log] { log->push_back("b"); }), MoveTo::create(0.2f, {0, 50}), nullptr);
}

struct State {
    Vec2 position;
    float rotation, scale;
    std::uint8_t opacity;
};

State stateOf(const Node* n) {
    return {n->getPosition(), n->getRotation(), n->getScale(), n->getOpacity()};
}

// Positions, rotation and scale get a small tolerance because many small float steps add rounding
// that one big step doesn't have. Opacity is an integer and must match exactly.
void expectSame(const State& a, const State& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3);
    EXPECT_NEAR(a.scale, b.scale, 1e-4);
    EXPECT_EQ(a.opacity, b.opacity);
}

TEST_F(ActionsTest, ManySmallTicksEndWhereOneBigTickEnds) {
    // Total 0.25 + 0.3 + 0.3 + 0.2 = 1.05 s. Compare part-way (inside the repeat) and at the end.
    for (float probe : {0.72f, 1.05f}) {
        SCOPED_TRACE(probe);
        ActionManager smallSteps, oneStep;
        RefPtr<Node> a = Node::create(), b = Node::create();
        std::vector<std::string> logA, logB;
        smallSteps.addAction(busySequence(&logA), a.get(), false);
        oneStep.addAction(busySequence(&logB), b.get(), false);
        // Rounds instead of truncating, as the float quotient may fall just under a whole number:
        // 0.72 must give 72 steps, not 71.
        const int n = static_cast<int>(std::lround(probe / 0.01f));
        for (int i = 0; i < n; ++i) smallSteps.update(0.01f);
        oneStep.update(probe);
        expectSame(stateOf(a.get()), stateOf(b.get()));
        EXPECT_EQ(logA, logB);
    }
}

TEST_F(ActionsTest, SequenceLandsExactlyOnEachPartsEnd) {
    ActionManager m;
    RefPtr<Node> n = Node::create();
    std::vector<std::string> log;
    m.addAction(busySequence(&log), n.get(), false);
    m.update(0.7f);  // 0.15 s into the repeat: one turn done, the second half way
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FLOAT_EQ(n->getPosition().x, 100);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(n->getOpacity(), 0);
    // The repeat began at 0.55. Its first round turned the node by 10, and at 0.15 s the second
    // round has just finished its own turn and begins its delay, hence 20.
    EXPECT_NEAR(n->getRotation(), 20, 1e-3);
    // Far more time than is left: the rest must run in order within one update, three rounds
    // making 30 degrees, and the finished action must then leave the manager.
    m.update(10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(n->getRotation(), 30, 1e-3);
    EXPECT_EQ(n->getPosition(), (Vec2{0, 50}));
    EXPECT_EQ(m.getNumberOfRunningActionsInTarget(n.get()), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    ActionManager m;
    RefPtr<Node> n = Node::create();
    int rounds = 0;
    m.addAction(RepeatForever::create(Sequence::create(
                    MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++rounds; }), nullptr)),
                n.get(), false);
    // The two rounds use 0.2 s and bring x to 20; the remaining 0.05 s must go to the third round,
    // which adds 5. Dropping it at the seam would leave x at 20.
    m.update(0.25f);  // two rounds and half of the third
    EXPECT_EQ(rounds, 2);
    EXPECT_NEAR(n->getPosition().x, 25, 1e-3);
    for (int i = 0; i < 80; ++i) m.update(0.01f);  // to 1.05 s
    EXPECT_EQ(rounds, 10);
    // Ten rounds give 100 and the half round 5. The tolerance is wider here because the rounding
    // of 80 small steps adds up.
    EXPECT_NEAR(n->getPosition().x, 105, 1e-2);
}

TEST_F(ActionsTest, EasingCurvesHitBothEndPointsExactly) {
    using F = float (*)(float);
    // The end points are compared exactly, since a curve that ended a little off 1 would leave the
    // eased action beside its target.
    const F curves[] = {easing::quadIn,   easing::quadOut,   easing::quadInOut,
                        easing::cubicIn,  easing::cubicOut,  easing::cubicInOut,
                        easing::quartIn,  easing::quartOut,  easing::quartInOut,
                        easing::sineIn,   easing::sineOut,   easing::sineInOut,
                        easing::backIn,   easing::backOut,   easing::backInOut,
                        easing::bounceIn, easing::bounceOut, easing::bounceInOut};
    for (F f : curves) {
        EXPECT_EQ(f(0.0f), 0.0f);
        EXPECT_EQ(f(1.0f), 1.0f);
    }
    // The elastic curves take a second argument and so don't fit the table's function type; they
    // are checked with two values of it.
    for (float p : {0.3f, 0.45f}) {
        EXPECT_EQ(easing::elasticIn(0, p), 0.0f);
        EXPECT_EQ(easing::elasticIn(1, p), 1.0f);
        EXPECT_EQ(easing::elasticOut(0, p), 0.0f);
        EXPECT_EQ(easing::elasticOut(1, p), 1.0f);
        EXPECT_EQ(easing::elasticInOut(0, p), 0.0f);
        EXPECT_EQ(easing::elasticInOut(1, p), 1.0f);
    }
    // Shapes: "in" starts slow, "out" starts fast, back overshoots, bounce-out stays within.
    EXPECT_LT(easing::cubicIn(0.5f), 0.5f);
    EXPECT_GT(easing::cubicOut(0.5f), 0.5f);
    EXPECT_NEAR(easing::quadInOut(0.5f), 0.5f, 1e-6);
    EXPECT_LT(easing::backIn(0.2f), 0.0f);
    EXPECT_GT(easing::backOut(0.8f), 1.0f);
    for (float t = 0; t <= 1; t += 0.01f) {
        EXPECT_GE(easing::bounceOut(t), 0.0f);
        EXPECT_LE(easing::bounceOut(t), 1.0f + 1e-6f);
    }
}

TEST_F(ActionsTest, EasedActionEndsOnItsTarget) {
    ActionManager m;
    RefPtr<Node> n = Node::create();
    m.addAction(EaseElasticOut::create(MoveTo::create(0.5f, {30, 40})), n.get(), false);
    m.update(0.2f);
    // The two updates add up to 0.51 s, just past the 0.5 s duration, so the end is crossed in
    // mid-tick and must still land exactly on the target.
    m.update(0.31f);
    EXPECT_EQ(n->getPosition(), (Vec2{30, 40}));
    m.addAction(EaseBackIn::create(ScaleTo::create(0.3f, 0.5f)), n.get(), false);
    m.update(1);
    EXPECT_EQ(n->getScale(), 0.5f);
}

// The curve passes 1 and then falls back to it, so the wrapped actions see progress beyond their
// end and then in reverse. The fade must still finish at 255, and the callback must not fire again
// when progress returns.
TEST_F(ActionsTest, OvershootingEaseAroundCompositesComesBackAndFiresOnce) {
    ActionManager m;
    RefPtr<Node> n = Node::create();
    n->setOpacity(0);
    int calls = 0;
    m.addAction(EaseBackOut::create(
                    Spawn::create(MoveBy::create(0.6f, {0, 200}), FadeIn::create(0.6f), nullptr)),
                n.get(), false);
    m.addAction(EaseBackOut::create(Sequence::create(DelayTime::create(0.3f),
                                                     CallFunc::create([&] { ++calls; }), nullptr)),
                n.get(), false);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        m.update(0.01f);
        highest = std::max(highest, n->getPosition().y);
    }
    EXPECT_GT(highest, 200.0f);  // went past the target on the way
    // Sixty float steps of 0.01 may add up to slightly less than 0.6, so this extra tick makes
    // sure that the end is reached.
    m.update(0.1f);
    EXPECT_FLOAT_EQ(n->getPosition().y, 200.0f);  // and settled on it
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, RotateToTakesTheShortWay) {
    ActionManager m;
    RefPtr<Node> n = Node::create();
    n->setRotation(350);
    m.addAction(RotateTo::create(1, 10), n.get(), false);
    m.update(0.5f);
    // From 350 to 10 the short way is 20 degrees up through 360, so half way is 360. The long way
    // would show 180 here.
    EXPECT_NEAR(n->getRotation(), 360, 1e-3);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneDoNotAdvance) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    director()->tick(0);
    RefPtr<Node> detached = Node::create();
    detached->runAction(MoveBy::create(1, {100, 0}));
    director()->tick(0.5f);
    EXPECT_EQ(detached->getPosition().x, 0);

    // The half second spent outside the scene must not count: the move resumes from its start and
    // reaches 50, not 100.
    scene->addChild(detached.get());  // entering resumes
    director()->tick(0.5f);
    EXPECT_NEAR(detached->getPosition().x, 50, 1e-3);
    detached->removeFromParentAndCleanup(false);  // leaving pauses, keeps the action
    director()->tick(0.25f);
    EXPECT_NEAR(detached->getPosition().x, 50, 1e-3);
    EXPECT_EQ(detached->getNumberOfRunningActions(), 1u);
    scene->addChild(detached.get());
    detached->removeFromParent();  // with cleanup: the action is gone
    EXPECT_EQ(detached->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionMayRemoveAndReleaseItsOwnNode) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    director()->tick(0);
    int destroyed = 0;
    // Counts destructions through a pointer to a local variable, which must be set before the node
    // can die and must outlive it.
    struct Counted : Node {
        int* counter = nullptr;
        ~Counted() override { ++*counter; }
    };
    // The test keeps only a raw pointer, so that removal from the scene can really destroy the
    // node. It must not be used after the tick below.
    auto* n = createAutoreleased<Counted>();
    n->counter = &destroyed;
    scene->addChild(n);
    bool after = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; }), nullptr));
    director()->tick(0.2f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(after);  // removal with cleanup stopped the rest of the sequence
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, StopByTagAndPauseTarget) {
    ActionManager m;
    RefPtr<Node> n = Node::create();
    auto* move = MoveBy::create(1, {10, 0});
    move->setTag(5);
    m.addAction(move, n.get(), false);
    m.addAction(ScaleTo::create(1, 3), n.get(), false);
    // Removed before any update, so the move never shifts the node; x is still 0 at the end.
    m.removeActionByTag(5, n.get());
    EXPECT_EQ(m.getNumberOfRunningActionsInTarget(n.get()), 1u);
    m.pauseTarget(n.get());
    m.update(0.5f);
    EXPECT_EQ(n->getScale(), 1.0f);
    m.resumeTarget(n.get());
    // The paused half second is not made up: only 0.5 s of the scale from 1 to 3 has run, which
    // gives 2.
    m.update(0.5f);
    EXPECT_NEAR(n->getScale(), 2.0f, 1e-5);
    EXPECT_EQ(n->getPosition().x, 0);
}

TEST_F(ActionsTest, CloneRunsIndependently) {
    ActionManager m;
    RefPtr<Node> a = Node::create(), b = Node::create();
    RefPtr<Action> original =
        Sequence::create(MoveBy::create(0.5f, {10, 0}), FadeOut::create(0.5f), nullptr);
    m.addAction(original.get(), a.get(), false);
    m.update(0.5f);
    // Cloned while the original is half way through, its move done and its fade about to start.
    // The copy must begin at its own start: after 0.5 s its node has moved by 10 and is still
    // opaque.
    m.addAction(original->clone(), b.get(), false);
    m.update(0.5f);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FLOAT_EQ(b->getPosition().x, 10);
    EXPECT_EQ(b->getOpacity(), 255);
}

}  // namespace
}  // namespace engine
