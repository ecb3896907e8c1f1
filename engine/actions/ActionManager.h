#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, grouped by target. A target's actions pause
// together (a node that is not in the running scene). Actions may start or stop actions,
// even their own, and remove or destroy their node while being stepped.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // each retained; null once removed
        std::size_t live = 0;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void removeAt(Element& e, std::size_t index);
    void sweep();

    std::vector<std::unique_ptr<Element>> elements_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
