#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director draws. It covers the visible design area and ignores its
// anchor point, so (0, 0) is its bottom-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    // True for the scenes that animate a switch between two others.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
