#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

// Creates a T, runs its init(), hands the first reference to the autorelease pool: the
// caller keeps the object by adding it to a parent or retaining it before the frame ends.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A repeat count for Node::schedule that never runs out.
constexpr unsigned kRepeatForever = 0xfffffffeu;
constexpr int kInvalidTag = -1;

// One element of the scene graph: a transform, colour and opacity that children inherit,
// children drawn in z-order, hooks for entering and leaving the running scene, and the
// node's actions and schedules (which only advance while the node is running).
class Node : public Ref {
  public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- children -----------------------------------------------------------------------
    virtual void addChild(Node* child, int localZ = 0);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // Children in insertion order until the next draw sorts them by z-order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene at the root of this node's tree, or null when the root is not a scene.
    Scene* getScene() const;
    void reorderChild(Node* child, int localZ);
    // Puts the children in draw order (z-order, then order of arrival) if anything changed.
    void sortAllChildren();

    // --- geometry -----------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Scenes and layers ignore their anchor point: their origin is their bottom-left corner.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPoint_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's coordinates (axis-aligned hull).
    Rect getBoundingBox() const;

    // --- appearance ---------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the opacity the parent passes down (when the parent cascades).
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- identity -----------------------------------------------------------------------
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- life cycle ---------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Entering the running scene: resumes actions and schedules, then the children enter.
    virtual void onEnter();
    // Called once the transition that brought the scene in has finished.
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Leaving the running scene: pauses actions and schedules of this node and its children.
    virtual void onExit();
    // Stops actions, schedules and touch listeners of this node and all its children.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- schedules ----------------------------------------------------------------------
    // update(dt) is called every frame while the node runs.
    void scheduleUpdate();
    // Lower priorities update first; scheduleUpdate() is priority 0.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // repeat counts the runs after the first one (0 = once); kRepeatForever never stops.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    void pause();
    void resume();

    // --- drawing ------------------------------------------------------------------------
    // Draws this subtree: children with z < 0, then the node itself, then the others.
    // parentOpacity and parentColor are what the parent passes on (white and 255 when it
    // does not cascade).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       std::uint8_t parentOpacity = 255, Color3B parentColor = Color3B::white());
    // What the node paints of itself; the base node paints nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // Touch listeners registered for this node (kept by the event dispatcher).
    int touchListenerCount() const { return listenerCount_; }

  protected:
    // Opacity and colour as computed by the last visit, for draw().
    std::uint8_t drawOpacity_ = 255;
    Color3B drawColor_;

  private:
    friend class EventDispatcher;
    void insertChild(Node* child, int localZ);
    void markTransformDirty() { transformDirty_ = true; }

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool reorderDirty_ = false;
    int localZ_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    std::string name_;
    int tag_ = kInvalidTag;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPoint_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;  // the entering transition of the scene is over
    int listenerCount_ = 0;
};

}  // namespace engine
