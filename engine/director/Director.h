#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The design width fills the frame; the visible design height follows the aspect.
    FixedWidth,
    // The whole design area fits inside the frame, with borders on the long side.
    ShowAll,
};

// Owns the frame loop: the running scene and the scene stack, the scheduler, the action
// manager, the touch dispatcher, and the mapping from design units to window pixels.
class Director {
  public:
    static Director* getInstance();
    // The instance if one was made, without making one (for destructors at exit).
    static Director* peekInstance();

    // Frame size and mapping -----------------------------------------------------------------
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    // The game's rule for its portrait layouts: frames taller than tallRatio times their
    // width keep the design width (compared in double precision); the rest show it all.
    static ResolutionPolicy policyForFrame(double frameWidth, double frameHeight,
                                           double tallRatio = 1.55);
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The design area the scenes lay out in (640 x visible height under fixed width).
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    // Design units to window pixels (y down) and back.
    const AffineTransform& getDesignToPixelTransform() const { return designToPixels_; }
    Vec2 convertToGL(Vec2 pixelPoint) const;
    Vec2 convertToUI(Vec2 designPoint) const;
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // Scenes ---------------------------------------------------------------------------------
    // The switch takes effect in the next tick, before drawing.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; with none left the director ends.
    void popScene();
    // Pops, bringing the scene below back through a transition of type T (for example
    // TransitionSlideInT); T's header must be included where this is used.
    template <class T>
    void popSceneWithTransition(float duration) {
        Scene* below = sceneBelowTop();
        if (!below) {
            popScene();
            return;
        }
        popSceneInto(T::create(duration, below));
    }
    // The scene a pop would return to (null when the stack has fewer than two).
    Scene* sceneBelowTop() const;
    // Pops the top scene, switching through the given transition to the one below.
    void popSceneInto(Scene* transition);
    Scene* getRunningScene() const { return runningScene_.get(); }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // Frame loop -----------------------------------------------------------------------------
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setClearColor(Color4B color) { clearColor_ = color; }
    // Asks the host to close; the host reads isEnded().
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    // One frame: worker completions, schedules, actions, the scene switch, drawing, then
    // the autorelease pool.
    void tick(float dt);
    // Draws the running scene through the renderer without advancing anything.
    void drawScene();
    unsigned long long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // Leaves every scene, forgets all schedules, actions and listeners and returns to the
    // initial state (640 x 960 show-all on a 640 x 960 frame). For shutdown and tests.
    void reset();

    // Used by transitions: the scene they brought in becomes the running scene without
    // entering again.
    void finishTransition(Scene* transition, Scene* incoming);

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    Director();
    void applyResolution();
    void setNextScene();

    Renderer* renderer_ = nullptr;
    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size winSize_{640, 960};
    Size visibleSize_{640, 960};
    Vec2 visibleOrigin_;
    AffineTransform designToPixels_;
    float contentScaleFactor_ = 1.0f;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool sendCleanupToScene_ = false;

    bool animating_ = true;
    bool ended_ = false;
    double animationInterval_ = 1.0 / 60.0;
    Color4B clearColor_{0, 0, 0, 255};
    unsigned long long totalFrames_ = 0;
    float deltaTime_ = 0;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
};

}  // namespace engine
