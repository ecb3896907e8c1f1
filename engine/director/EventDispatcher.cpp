#include "engine/director/EventDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

EventDispatcher::EventDispatcher() {
    order_.reserve(64);
    movedListeners_.reserve(16);
    touchListeners_.reserve(64);
}

EventDispatcher::~EventDispatcher() {
    removeAllListeners();
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener,
                                                        Node* target) {
    if (!listener || !target || listener->registered_) return;
    listener->registered_ = true;
    listener->target_ = target;
    ++target->listenerCount_;
    touchListeners_.emplace_back(listener);
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListenerKeyboard* listener,
                                                        Node* target) {
    if (!listener || !target || listener->registered_) return;
    listener->registered_ = true;
    listener->target_ = target;
    ++target->listenerCount_;
    keyListeners_.emplace_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->registered_) return;
    listener->registered_ = false;
    if (listener->target_) --listener->target_->listenerCount_;
    listener->target_ = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    RefPtr<EventListener> keep(listener);
    unregister(listener);
    std::erase_if(touchListeners_, [&](const auto& l) { return l.get() == listener; });
    std::erase_if(keyListeners_, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeListenersForTarget(Node* target) {
    if (!target || target->listenerCount_ == 0) return;
    // The target's own listeners are taken out one by one, stopping once it has none left:
    // a whole list of rows going away then costs little per row rather than a pass over every
    // listener each. Releasing one may run a destructor that changes the lists, so the pass
    // below still sweeps whatever this one left.
    auto dropOwn = [&](auto& list) {
        for (std::size_t i = 0; target->listenerCount_ > 0 && i < list.size();) {
            if (!list[i]->registered_ || list[i]->target_ != target) {
                ++i;
                continue;
            }
            auto keep = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            unregister(keep.get());
        }
    };
    dropOwn(touchListeners_);
    dropOwn(keyListeners_);
    if (target->listenerCount_ == 0) return;
    for (auto& l : touchListeners_) {
        if (l->target_ == target) unregister(l.get());
    }
    for (auto& l : keyListeners_) {
        if (l->target_ == target) unregister(l.get());
    }
    std::erase_if(touchListeners_, [](const auto& l) { return !l->registered_; });
    std::erase_if(keyListeners_, [](const auto& l) { return !l->registered_; });
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : touchListeners_) unregister(l.get());
    for (auto& l : keyListeners_) unregister(l.get());
    touchListeners_.clear();
    keyListeners_.clear();
    claims_.clear();
}

bool EventDispatcher::hasListenersFor(const Node* target) const {
    return target && target->listenerCount_ > 0;
}

void EventDispatcher::collectInDrawOrder(Node* node) {
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawOrder(children[i]);
    }
    if (node->listenerCount_ > 0) order_.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i]);
}

EventDispatcher::Claim* EventDispatcher::findClaim(int id) {
    for (auto& c : claims_) {
        if (c.touch->getId() == id) return &c;
    }
    return nullptr;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 point) {
    if (phase == TouchPhase::Began) {
        // A finger that never ended (lost event) is cancelled before it starts again.
        if (findClaim(id)) dispatchTouch(TouchPhase::Cancelled, id, point);
        if (!enabled_) return;
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return;

        order_.clear();
        collectInDrawOrder(scene);
        // Snapshot the candidates front-most first: callbacks may add or remove listeners.
        std::vector<RefPtr<EventListenerTouchOneByOne>> candidates;
        for (auto n = order_.rbegin(); n != order_.rend(); ++n) {
            for (auto l = touchListeners_.rbegin(); l != touchListeners_.rend(); ++l) {
                if ((*l)->target_ == *n) candidates.push_back(*l);
            }
        }

        Claim claim{makeRef<Touch>(id, point), {}};
        for (auto& l : candidates) {
            if (!l->registered_ || !l->enabled_ || !l->onTouchBegan) continue;
            Node* target = l->target_;
            if (!target->isRunning()) continue;
            Event event(target);
            if (l->onTouchBegan(claim.touch.get(), &event)) {
                claim.listeners.push_back(l);
                if (l->swallow_) break;
            }
            if (event.isStopped()) break;
        }
        if (!claim.listeners.empty()) claims_.push_back(std::move(claim));
        return;
    }

    Claim* found = findClaim(id);
    if (!found) return;
    found->touch->moveTo(point);
    if (phase == TouchPhase::Moved) {
        // Copy: a callback may end this touch's claim or add new claims. The copy goes on a
        // kept stack (a callback may dispatch again), so a moving finger allocates nothing.
        const std::size_t start = movedListeners_.size();
        movedListeners_.insert(movedListeners_.end(), found->listeners.begin(),
                               found->listeners.end());
        const std::size_t end = movedListeners_.size();
        RefPtr<Touch> touch = found->touch;
        for (std::size_t i = start; i < end; ++i) {
            // By index and by value: a nested dispatch may grow the stack and move it.
            RefPtr<EventListenerTouchOneByOne> l = movedListeners_[i];
            if (!l->registered_ || !l->onTouchMoved) continue;
            Event event(l->target_);
            l->onTouchMoved(touch.get(), &event);
            if (event.isStopped()) break;
        }
        movedListeners_.resize(start);
        return;
    }

    // Ended or cancelled: the claim goes first, so callbacks see a finished touch.
    Claim claim = std::move(*found);
    claims_.erase(claims_.begin() + (found - claims_.data()));
    for (auto& l : claim.listeners) {
        if (!l->registered_) continue;
        Event event(l->target_);
        if (phase == TouchPhase::Ended && l->onTouchEnded) {
            l->onTouchEnded(claim.touch.get(), &event);
        } else if (phase == TouchPhase::Cancelled && l->onTouchCancelled) {
            l->onTouchCancelled(claim.touch.get(), &event);
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::cancelAllTouches() {
    while (!claims_.empty()) {
        const Vec2 at = claims_.back().touch->getLocation();
        dispatchTouch(TouchPhase::Cancelled, claims_.back().touch->getId(), at);
    }
}

void EventDispatcher::dispatchBackKey() {
    if (!enabled_) return;
    // Latest registration first, so that a dialog opened over a screen answers before it.
    std::vector<RefPtr<EventListenerKeyboard>> listeners(keyListeners_.rbegin(),
                                                         keyListeners_.rend());
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& l : listeners) {
            if (!l->registered_ || !l->enabled_ || !l->target_->isRunning()) continue;
            const auto& callback = pass == 0 ? l->onKeyPressed : l->onKeyReleased;
            if (!callback) continue;
            Event event(l->target_);
            callback(KeyCode::Back, &event);
            if (event.isStopped()) break;
        }
    }
}

}  // namespace engine
