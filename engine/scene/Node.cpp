/*
 * Keeps the scene tree and carries life cycle, geometry and drawing through it. A parent holds one
 * reference to each child, while the child points back through a plain parent_ pointer. Entering
 * and leaving a running tree switches running_, which decides whether actions and schedules, kept
 * by the Director's managers, are paused. Geometry setters only mark the local transform stale,
 * and it is rebuilt when next asked for. Drawing passes the world transform, opacity and colour
 * down from parent to child.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by all nodes and only counted up, so a child just added or reordered sorts after its
// siblings of equal depth.
std::uint64_t g_arrivalCounter = 0;

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Anything still registered for this node must not outlive it.
    if (Director* d = Director::peekInstance()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeListenersForTarget(this);
    }
    for (Node* child : children_) {
        // A child that is also held elsewhere lives on, so its link to this node is cut. This
        // comes before release, which may delete the child.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- children ---------------------------------------------------------------------------

void Node::insertChild(Node* child, int localZ) {
    // A child that still has a parent is refused without a message, so it must be removed there
    // before it is added here.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->orderOfArrival_ = ++g_arrivalCounter;
    children_.push_back(child);
    reorderDirty_ = true;
    // The child is already linked and listed here, so its onEnter can reach its parent and scene.
    // Under a node that is not running it waits for this node's own onEnter.
    if (running_) {
        child->onEnter();
        // While the scene is still sliding in, the child hears the end with everyone else.
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZ) {
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!child) return;
    // Set before insertion, because insertChild may run onEnter at once and that hook can then
    // rely on the name.
    child->setName(name);
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) return;
    child->setTag(tag);
    insertChild(child, localZ);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Keep the child alive through its exit hooks, which may drop other references.
    RefPtr<Node> keep(child);
    // The exit hooks run while parent_ is still set, so they can still reach the parent and the
    // scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and schedules stay registered but paused by onExit, and adding the
    // node again resumes them.
    if (cleanup) child->cleanup();
    // The hooks may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    // A hook may have removed the child itself, and then the list's reference is already gone.
    // Releasing again would drop a reference that belongs to someone else.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // An exit hook may drop the last outside reference to this node, and the loop still reads
    // children_ afterwards.
    RefPtr<Node> keepSelf(this);
    while (!children_.empty()) {
        Node* child = children_.back();
        removeChild(child, cleanup);
    }
}

// Looks at direct children only. When names repeat, the first in list order wins, and
// sortAllChildren can change that order.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// Climbs to the topmost node, which may be this one. The result is null when that node is not a
// Scene, as in a subtree not yet added to one.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZ;
    // A new arrival number is given even if the depth is unchanged. With A, B and C all at depth
    // 0, reordering A to 0 gives B, C, A.
    child->orderOfArrival_ = ++g_arrivalCounter;
    reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // Setting the same depth again must not move the node behind its equals.
    if (z == localZ_) return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without a parent there is no order to update. A later insertChild overwrites this value
        // with the depth it is given.
        localZ_ = z;
    }
}

void Node::sortAllChildren() {
    // Changes only set the flag, so many additions or depth changes cost one sort at the next
    // visit.
    if (!reorderDirty_) return;
    reorderDirty_ = false;
    // Order of arrival is unique, so an unstable sort still gives one fixed order.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
}

// --- geometry ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPoint_ = ignore;
    markTransformDirty();
}

// The cached matrix depends only on this node's own fields, so a moving parent does not make it
// stale. A new setter that affects position, size, anchor, scale or rotation must call
// markTransformDirty, or the old matrix stays in use.
AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // Scale, then rotate clockwise (y up), then move so that the anchor sits on the position.
    const float rad = degreesToRadians(rotation_);
    const float c = rotation_ == 0 ? 1.0f : std::cos(rad);
    const float s = rotation_ == 0 ? 0.0f : std::sin(rad);
    AffineTransform t;
    // The point (1, 0) maps to (a, b). At 90 degrees and scale 1 that is about (0, -1), which
    // points down: a clockwise turn.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // A node that ignores its anchor is placed by its bottom-left corner, but still scales
    // and turns about its anchor.
    const Vec2 anchor = getAnchorPointInPoints();
    const Vec2 origin = ignoreAnchorPoint_ ? position_ + anchor : position_;
    // For size 100x50, anchor (0.5, 0.5), position (10, 10) and scale 2, the anchor is at (50, 25)
    // and tx, ty come to (-90, -40). When the anchor is ignored the origin is (60, 35), which
    // gives (-40, -15).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is multiplied on the left, so the node's own transform applies first and the
    // root's last. The product is not cached, so the cost grows with depth on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

// The box is in the parent's space. All four corners are needed because a turn can make any of
// them the extreme: a 100x50 node turned 90 degrees about its corner at (0, 0) gives roughly x 0,
// y -100, width 50, height 100.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 p[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- appearance -------------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // Stops at the first parent that does not cascade, so nodes above it have no effect, just as
    // visit passes 255 below such a node. An opacity of 128 under a cascading parent of 128 gives
    // 16384 / 255 = 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) {
        value = value * p->opacity_ / 255;
    }
    return static_cast<std::uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // The same walk for each channel, with its own switch, so a parent can pass on its opacity
    // without its colour.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

// --- life cycle -------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so a child added from a hook enters through insertChild
    // right away. The running_ check in the loop then keeps it from entering twice.
    running_ = true;
    resume();
    // Index loop: an onEnter may add children (they enter through addChild themselves).
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]->running_) children_[i]->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

// Leaves running_ alone, so actions and schedules go on during the outgoing transition until
// onExit pauses them.
void Node::onExitTransitionDidStart() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    transitionFinished_ = false;
    // Pausing keeps the registrations, so onEnter can resume them where they stopped.
    pause();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->running_) children_[i]->onExit();
    }
}

// Drops the actions, schedules and listeners of this node and its whole subtree, which pausing
// would have kept. The children stay attached. The update needs its own call because
// unscheduleAllCallbacks leaves it in place.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    Director::getInstance()->getEventDispatcher()->removeListenersForTarget(this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- actions ----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused and begins when onEnter calls
    // resume.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    // The action is found by its pointer alone, whereas the tag versions pass this node so that
    // equal tags on other nodes are untouched.
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// --- schedules --------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}
void Node::scheduleUpdateWithPriority(int priority) {
    // Starts paused on a node that is not running, like an action.
    scheduler().scheduleUpdate(this, priority, !running_);
}
void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    // The key is registered together with this node, and unschedule and isScheduled look it up by
    // the same pair, so different nodes can use the same key.
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The two zeros are the interval and the repeat count, so the delay alone sets the timing.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

// Keeps the per-frame update, which has its own switch.
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleCallbacksForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

// --- drawing ----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform,
                 std::uint8_t parentOpacity, Color3B parentColor) {
    // Hides the whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    // Kept in members because draw receives only the transform. The product is formed as unsigned,
    // since 255 * 255 does not fit in 8 bits.
    drawOpacity_ = static_cast<std::uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    drawColor_ = {static_cast<std::uint8_t>(unsigned(color_.r) * parentColor.r / 255),
                  static_cast<std::uint8_t>(unsigned(color_.g) * parentColor.g / 255),
                  static_cast<std::uint8_t>(unsigned(color_.b) * parentColor.b / 255)};
    // Without cascading, the children start again from 255 and white, while this node still draws
    // with its own combined values.
    const std::uint8_t passOpacity = cascadeOpacity_ ? drawOpacity_ : 255;
    const Color3B passColor = cascadeColor_ ? drawColor_ : Color3B::white();

    // The split below relies on this order, with the negative depths at the front of the list.
    sortAllChildren();
    std::size_t i = 0;
    const std::size_t n = children_.size();
    // Children below zero are drawn first and so lie behind this node. With depths -1, 0 and 2,
    // the first is visited, then this node draws, then the other two follow.
    for (; i < n && children_[i]->localZ_ < 0; ++i) {
        children_[i]->visit(renderer, world, passOpacity, passColor);
    }
    draw(renderer, world);
    for (; i < n; ++i) children_[i]->visit(renderer, world, passOpacity, passColor);
}

}  // namespace engine
