/*
 * Drives widgets by synthetic touches on a running scene. Frame size and design resolution are
 * both 640 by 960, so the two map one to one. Touches go straight to the event dispatcher, and
 * after set-up a test moves time itself, through frame, frames or drag.
 */
#pragma once

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/Scene.h"

namespace engine::test {

// A running scene on a null renderer, and a finger.
class UiTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director()->setRenderer(&renderer_);
        director()->setFrameSize(640, 960);
        director()->setDesignResolution(640, 960, ResolutionPolicy::ShowAll);
        scene_ = Scene::create();
        director()->runWithScene(scene_.get());
        frame();
    }
    // The director is still used after the base tear-down: it must let go of renderer_, which dies
    // with the fixture.
    void TearDown() override {
        scene_.reset();
        DirectorTest::TearDown();
        director()->setRenderer(nullptr);
    }
    void frame(float dt = 1.0f / 60) { director()->tick(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void touch(TouchPhase phase, Vec2 p, int id = 0) {
        director()->getEventDispatcher()->dispatchTouch(phase, id, p);
    }
    // Both phases go out with no frame between them.
    void tap(Vec2 p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    // A drag in steps, one frame per step, as a finger would move.
    void drag(Vec2 from, Vec2 to, int steps, bool lift = true) {
        touch(TouchPhase::Began, from);
        // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100.
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::Moved,
                  from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        if (lift) touch(TouchPhase::Ended, to);
    }

    NullRenderer renderer_;
    RefPtr<Scene> scene_;
};

}  // namespace engine::test
