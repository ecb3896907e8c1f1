#pragma once

#include <vector>

#include "engine/core/Math.h"

class GameMainModel;

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

// The chain the finger is drawing, as the player sees it: a coloured stroke with a white core
// through the selected balls (green and wider when they sum to exactly ten), a coin marker on
// every position from which the chain pays coins, the running sum beside the finger ("=7") and
// the chance logo above it. Redrawn every frame from the model's selected balls; it keeps no
// state of the play beyond the sum last written, so the text is set only when it changes.
class PlayChainLineView {
  public:
    // Builds the two strokes and the coin markers in the effects container's
    // "DrawNodeContainer" and "ChainCoinsContainer" and hides its "FingerText" and
    // "ChanceLogo" until a chain is drawn.
    void create(engine::Node* effectsContainer, int coinsChainThreshold);
    void draw(GameMainModel& model, engine::Vec2 finger);

  private:
    engine::DrawNode* line_ = nullptr;
    engine::DrawNode* core_ = nullptr;
    std::vector<engine::Node*> coins_;
    engine::Node* fingerText_ = nullptr;
    engine::Node* chanceLogo_ = nullptr;
    int shownPresentPoints_ = 0;
};
