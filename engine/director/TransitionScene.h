#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene that animates the switch from the scene that was running (the outgoing one, still
// drawn underneath) to a new one. Touches reach neither scene while it runs. When it ends,
// the new scene becomes the running scene and hears onEnterTransitionDidFinish.
class TransitionScene : public Scene {
  public:
    bool isTransition() const override { return true; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }

    using Scene::init;
    bool init(float duration, Scene* in) { return initWithDuration(duration, in); }

    // Set by the director when the transition replaces the running scene.
    void setOutScene(Scene* out, bool cleanupOut);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity, Color3B parentColor) override;

  protected:
    bool initWithDuration(float duration, Scene* in);
    // Places the scenes for progress t in [0, 1].
    virtual void layout(float t) = 0;
    void finish();

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool cleanupOut_ = true;
    bool finished_ = false;
};

// The new scene slides up from below the screen over the old one.
class TransitionSlideInB : public TransitionScene {
  public:
    static TransitionSlideInB* create(float duration, Scene* scene);

  protected:
    void layout(float t) override;
};

// The new scene slides down from above the screen over the old one.
class TransitionSlideInT : public TransitionScene {
  public:
    static TransitionSlideInT* create(float duration, Scene* scene);

  protected:
    void layout(float t) override;
};

}  // namespace engine
