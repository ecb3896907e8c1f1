/*
 * Draws the chain with nodes that `create` makes once and `draw` reuses on each call. A draw hides
 * all coin markers, updates the sum text, then either hides the rest for a chain of fewer than two
 * balls or strokes the segments afresh. `create` has to run first, with the same coin threshold
 * the model reports later, because markers are indexed by their distance from it.
 */
#include "game/play/PlayChainLineView.h"

#include <algorithm>
#include <string>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "game/play/GameMainModel.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

constexpr Color4F kChanceColor{0.0f, 1.0f, 0.5f, 0.7f};
constexpr Color4F kChainColor{1.0f, 0.0f, 0.5f, 0.7f};
constexpr Color4F kCoreColor{1.0f, 1.0f, 1.0f, 0.7f};
// The last chain position that gets a coin marker; a longer chain is still stroked, without coins
// past this one.
constexpr int kLongestChain = 10;

float clampf(float v, float lo, float hi) {
    return std::min(hi, std::max(lo, v));
}

}  // namespace

void PlayChainLineView::create(Node* effectsContainer, int coinsChainThreshold) {
    if (!effectsContainer) return;
    fingerText_ = effectsContainer->getChildByName("FingerText");
    chanceLogo_ = effectsContainer->getChildByName("ChanceLogo");
    if (fingerText_) fingerText_->setVisible(false);
    if (chanceLogo_) chanceLogo_->setVisible(false);

    line_ = DrawNode::create();
    core_ = DrawNode::create();
    line_->setBlendMode(BlendMode::Additive);
    core_->setBlendMode(BlendMode::Additive);
    line_->setVisible(false);
    core_->setVisible(false);
    if (Node* lines = effectsContainer->getChildByName("DrawNodeContainer")) {
        lines->addChild(line_, 0);
        lines->addChild(core_, 1);
    }
    Node* coins = effectsContainer->getChildByName("ChainCoinsContainer");
    // One marker per paying position: a threshold of 7 makes four, for positions 7, 8, 9 and 10. A
    // threshold above 10 makes none.
    for (int p = coinsChainThreshold; p <= kLongestChain; ++p) {
        Sprite* coin = Sprite::createWithSpriteFrameName("GameMainScene_coin_onBall.png");
        // An empty sprite takes the place of a missing picture, so marker indexes still match
        // chain positions.
        if (!coin) coin = Sprite::create();
        coin->setVisible(false);
        if (coins) coins->addChild(coin);
        coins_.push_back(coin);
    }
}

void PlayChainLineView::draw(GameMainModel& model, Vec2 finger) {
    for (Node* coin : coins_) coin->setVisible(false);
    const int sum = model.getPresentPoints();
    // The remembered sum starts at 0, so the layout's own text stays until the first sum other
    // than 0.
    if (sum != shownPresentPoints_) {
        shownPresentPoints_ = sum;
        PlayText::set(fingerText_, PlayText::prefixed("=", std::to_string(sum)));
    }
    const auto& chain = model.peekSelectedBallsInfoList();
    if (chain.size() < 2) {
        if (line_) line_->setVisible(false);
        if (core_) core_->setVisible(false);
        if (fingerText_) fingerText_->setVisible(false);
        if (chanceLogo_) chanceLogo_->setVisible(false);
        return;
    }
    if (!line_ || !core_) return;
    line_->setVisible(true);
    core_->setVisible(true);
    line_->clear();
    core_->clear();
    Color4F color = kChainColor;
    float halfWidth = 6;
    if (sum == model.getBallsAddingPointsMaxThreshold()) {
        color = kChanceColor;
        halfWidth = 9;
        if (chanceLogo_) chanceLogo_->setVisible(true);
    }
    const int threshold = model.getCoinsChainThreshold();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const Vec2 a{chain[i - 1]->x, chain[i - 1]->y};
        const Vec2 b{chain[i]->x, chain[i]->y};
        line_->drawSegment(a, b, halfWidth, color);
        core_->drawSegment(a, b, halfWidth * 0.5f, kCoreColor);
        // Positions count from 1. With a threshold of 7, i = 6 is position 7 and uses marker 0;
        // the size check below drops positions that have no marker.
        const int position = static_cast<int>(i) + 1;
        const int marker = position - threshold;
        if (position >= threshold && marker >= 0 && marker < static_cast<int>(coins_.size())) {
            coins_[static_cast<std::size_t>(marker)]->setPosition(b);
            coins_[static_cast<std::size_t>(marker)]->setVisible(true);
        }
    }
    // Keeps the text between x 80 and 560: a finger at 300 puts it at 280, one at 50 would give 30
    // and is held at 80.
    const float x = clampf(finger.x - 20, 80, 560);
    const float y = finger.y + 100;
    if (fingerText_) {
        fingerText_->setPosition(x, y);
        fingerText_->setVisible(true);
    }
    if (chanceLogo_) chanceLogo_->setPosition(x, y + 70);
}
