#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class TextBMFont;
}
}  // namespace engine

// The seven pools of effect nodes one play reuses: blurred ball copies, release messages,
// hexagon flashes, bursts, special-weapon targets, flying coins and the adding-points texts.
// Every node is made once while the play screen is built and stays a child of its container,
// so a chain's vanish, pop-ups and coins never make a node during the play (quiet frames
// allocate nothing). A pop hands out a node made visible, or null once the pool is used up (the
// effect is then skipped); a push takes it back hidden and reset for its next use.
class PlayEffectPools {
  public:
    static constexpr int kEffectPoolSize = 60;
    static constexpr int kBurstPoolSize = 200;

    // Where the pooled nodes hang (any may be null: its nodes are then made but not shown).
    struct Containers {
        engine::Node* balls = nullptr;
        engine::Node* addingPoints = nullptr;
        engine::Node* hexEffects = nullptr;
        engine::Node* burstEffects = nullptr;
        engine::Node* specialWeaponTargets = nullptr;
        engine::Node* flyCoins = nullptr;
    };
    void create(const Containers& containers);
    void clear();

    engine::Sprite* popBlurBallIntoPool();
    void pushBlurBallIntoPool(engine::Sprite* sprite);
    engine::Sprite* popMessageAtReleaseBallIntoPool();
    void pushMessageAtReleaseBallIntoPool(engine::Sprite* sprite);
    engine::Sprite* popHexEffectIntoPool();
    void pushHexEffectIntoPool(engine::Sprite* sprite);
    engine::Sprite* popBurstEffectIntoPool();
    void pushBurstEffectIntoPool(engine::Sprite* sprite);
    engine::Node* popSpecialWeaponTargetIntoPool();
    void pushSpecialWeaponTargetIntoPool(engine::Node* node);
    engine::Node* popFlyCoinIntoPool();
    void pushFlyCoinIntoPool(engine::Node* node);
    engine::ui::TextBMFont* popAddingPointsTextIntoPool();
    void pushAddingPointsTextIntoPool(engine::ui::TextBMFont* text);

    std::size_t burstEffectsLeft() const { return burstEffects_.size(); }

  private:
    std::vector<engine::RefPtr<engine::Sprite>> blurBalls_;
    std::vector<engine::RefPtr<engine::Sprite>> messagesAtReleaseBall_;
    std::vector<engine::RefPtr<engine::Sprite>> hexEffects_;
    std::vector<engine::RefPtr<engine::Sprite>> burstEffects_;
    std::vector<engine::RefPtr<engine::Node>> specialWeaponTargets_;
    std::vector<engine::RefPtr<engine::Node>> flyCoins_;
    std::vector<engine::RefPtr<engine::ui::TextBMFont>> addingPointsTexts_;
};
