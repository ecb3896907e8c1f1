/*
 * Steps running actions frame by frame, grouped in elements that hold a target, its list of
 * actions and a count of the live ones. addAction() retains and starts an action, update() steps
 * it, and the removal methods go through removeAt(), which stops and releases it. While updating_
 * is set, removals only null their entries and no slot is reused, so the indices in update() stay
 * valid. needsSweep_ records that nulls are waiting, and sweep() compacts the lists once the
 * update is over.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() {
    elements_.reserve(64);
}

ActionManager::~ActionManager() {
    for (auto& e : elements_) {
        for (Action* a : e->actions) {
            if (a) a->release();
        }
    }
}

// An element with live actions is preferred. The second pass still returns one whose actions all
// went during the running update, so a new action for that target rejoins it instead of opening a
// second element.
ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const auto& e : elements_) {
        if (e->target == target && e->live > 0) return e.get();
    }
    for (const auto& e : elements_) {
        if (e->target == target) return e.get();
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        // Reuse an emptied slot before growing.
        for (auto& slot : elements_) {
            // No slot is taken during an update: update() may still be looping over it, and its
            // target must not change under that loop.
            if (slot->live == 0 && !updating_) {
                std::erase(slot->actions, nullptr);
                if (slot->actions.empty()) {
                    e = slot.get();
                    break;
                }
            }
        }
        if (!e) {
            elements_.push_back(std::make_unique<Element>());
            e = elements_.back().get();
            e->actions.reserve(4);
        }
        e->target = target;
        e->paused = paused;
    }
    // Retained, listed and counted before it starts, so code run by startWithTarget() that asks
    // the manager already finds the action.
    action->retain();
    e->actions.push_back(action);
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& e, std::size_t index) {
    Action* a = e.actions[index];
    if (!a) return;
    // Nulled and uncounted before stop() and release(), which may run code that calls the manager
    // again; a second removal at this index then finds null and returns.
    e.actions[index] = nullptr;
    --e.live;
    needsSweep_ = true;
    a->stop();
    a->release();
}

void ActionManager::removeAllActions() {
    for (auto& e : elements_) {
        for (std::size_t i = 0; i < e->actions.size(); ++i) removeAt(*e, i);
    }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : elements_) {
        if (e->target != target) continue;
        for (std::size_t i = 0; i < e->actions.size(); ++i) removeAt(*e, i);
    }
    // A target without actions (most nodes that go away) leaves nothing to sweep.
    if (!updating_ && needsSweep_) sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : elements_) {
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] == action) {
                removeAt(*e, i);
                if (!updating_) sweep();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : elements_) {
        if (e->target != target) continue;
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] && e->actions[i]->getTag() == tag) {
                removeAt(*e, i);
                if (!updating_) sweep();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (auto& e : elements_) {
        if (e->target != target) continue;
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] && e->actions[i]->getTag() == tag) removeAt(*e, i);
        }
    }
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : elements_) {
        if (e->target != target) continue;
        for (Action* a : e->actions) {
            if (a && a->getTag() == tag) return a;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (const auto& e : elements_) {
        if (e->target == target) n += e->live;
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    for (auto& e : elements_) {
        if (e->target == target) e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (auto& e : elements_) {
        if (e->target == target) e->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Indices throughout: stepping may add elements and actions (appended, stepped from the
    // next frame on for new elements) or remove them (nulled, swept afterwards).
    const std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Elements are allocated one by one, so this pointer stays valid when an action makes
        // elements_ grow and move its storage.
        Element* e = elements_[i].get();
        if (e->paused || e->live == 0) continue;
        // The node may lose its last other reference inside one of its actions.
        RefPtr<Node> keepTarget(e->target);
        // Read when the element's turn comes: an action that this element's own actions append
        // waits for the next frame, while one appended earlier to an element further on is stepped
        // in this frame.
        const std::size_t actionCount = e->actions.size();
        for (std::size_t j = 0; j < actionCount && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            // If the step removed the action itself, its entry is already null and must not be
            // removed again; keepAction keeps a valid for the comparison.
            if (e->actions[j] == a && a->isDone()) removeAt(*e, j);
            if (e->target != keepTarget.get()) break;
        }
    }
    updating_ = false;
    if (needsSweep_) sweep();
}

void ActionManager::sweep() {
    needsSweep_ = false;
    for (auto& e : elements_) {
        if (e->live == 0) {
            // clear() keeps the list's capacity, so a reused slot can take new actions without
            // allocating.
            e->actions.clear();
        } else {
            std::erase(e->actions, nullptr);
        }
    }
    // Empty elements stay as reusable slots; their target pointer no longer means anything.
    for (auto& e : elements_) {
        if (e->live == 0) e->target = nullptr;
    }
}

}  // namespace engine
