/*
 * Checks timed callbacks, first on a stand-alone Scheduler fed with fixed steps and then through
 * nodes in a running scene. An entry is known by its target address and key, and its interval,
 * repeat count and delay decide in which updates it runs. Callbacks may change the schedule during
 * a pass: a removed entry must not run any more, and a new one waits for the next update. Node
 * callbacks also depend on the node being in the running scene.
 */
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/DirectorFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using SchedulerTest = test::DirectorTest;

TEST_F(SchedulerTest, KeyedCallbacksFollowIntervalRepeatAndDelay) {
    Scheduler s;
    int target = 0;
    std::vector<float> every, limited, delayed;
    s.schedule([&](float dt) { every.push_back(dt); }, &target, 0, kRepeatForever, 0, false,
               "every");
    // Every 0.3 s, three runs in all.
    s.schedule([&](float dt) { limited.push_back(dt); }, &target, 0.3f, 2, 0, false, "limited");
    // Once, after 0.5 s.
    s.schedule([&](float dt) { delayed.push_back(dt); }, &target, 0, 0, 0.5f, false, "once");

    for (int i = 0; i < 10; ++i) s.update(0.1f);  // 1.0 s
    EXPECT_EQ(every.size(), 10u);
    EXPECT_FLOAT_EQ(every[0], 0.1f);
    EXPECT_EQ(limited.size(), 3u);
    EXPECT_FALSE(s.isScheduled("limited", &target));
    ASSERT_EQ(delayed.size(), 1u);
    // The callback is given the whole time waited, not the last step of 0.1 s.
    EXPECT_NEAR(delayed[0], 0.5f, 1e-4);
    EXPECT_FALSE(s.isScheduled("once", &target));
    EXPECT_TRUE(s.isScheduled("every", &target));

    // One long frame fires every interval it covered.
    s.schedule([&](float) { limited.push_back(0); }, &target, 0.1f, kRepeatForever, 0, false,
               "catchup");
    limited.clear();
    // 0.35 s holds three full intervals of 0.1 s. limited serves as the counter here, since its
    // own entry has already ended.
    s.update(0.35f);
    EXPECT_EQ(limited.size(), 3u);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleDuringTheirOwnRun) {
    Scheduler s;
    int target = 0;
    std::vector<std::string> log;
    s.schedule(
        [&](float) {
            log.push_back("a");
            s.unschedule("a", &target);
            s.unschedule("b", &target);  // a later entry of the same pass: must not run
            s.schedule([&](float) { log.push_back("c"); }, &target, 0, kRepeatForever, 0, false,
                       "c");
        },
        &target, 0, kRepeatForever, 0, false, "a");
    s.schedule([&](float) { log.push_back("b"); }, &target, 0, kRepeatForever, 0, false, "b");
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // the new entry waits for the next frame
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    // A callback that replaces itself under the same key.
    int first = 0, second = 0;
    s.schedule(
        [&](float) {
            ++first;
            // The new entry takes over the key while the old callback is still running. The old
            // one must not run again, and the new one first runs in the second update.
            s.schedule([&](float) { ++second; }, &target, 0, kRepeatForever, 0, false, "self");
        },
        &target, 0, kRepeatForever, 0, false, "self");
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

class Ticker : public Node {
  public:
    void update(float dt) override { total += dt; }
    float total = 0;
};

TEST_F(SchedulerTest, NodeUpdatesAndSchedulesRunOnlyWhileTheNodeRuns) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    director()->tick(0);
    // The RefPtr keeps the node alive while it has no parent, as each tick drains the autorelease
    // pool.
    RefPtr<Ticker> t = createAutoreleased<Ticker>();
    int keyed = 0;
    t->scheduleUpdate();
    t->schedule([&](float) { ++keyed; }, "k");
    director()->tick(0.1f);
    EXPECT_EQ(t->total, 0.0f);  // not in the scene yet
    EXPECT_EQ(keyed, 0);
    scene->addChild(t.get());
    director()->tick(0.1f);
    EXPECT_FLOAT_EQ(t->total, 0.1f);
    EXPECT_EQ(keyed, 1);
    t->unschedule("k");
    EXPECT_FALSE(t->isScheduled("k"));
    director()->tick(0.1f);
    EXPECT_EQ(keyed, 1);
    EXPECT_FLOAT_EQ(t->total, 0.2f);
    t->removeFromParent();  // cleanup ends the update as well
    scene->addChild(t.get());
    director()->tick(0.1f);
    EXPECT_FLOAT_EQ(t->total, 0.2f);
}

}  // namespace
}  // namespace engine
