/*
 * Turns one finger's touches into calls on the play model and passes it the ball positions with
 * the frame step. Touch events are first converted to a point in the play area, then hit-tested
 * against the scene's dust and its present balls. A down or a move can touch a ball, only a down
 * can touch the centre, and a lift releases both. The footer buttons are disabled by an accepted
 * down and enabled again by the lift.
 */
#include "game/play/GameMainUserController.h"

#include "engine/director/Touch.h"
#include "engine/scene/Node.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"

GameMainUserController::GameMainUserController(const ItemSelectedState& itemSelectedState,
                                               std::shared_ptr<RandomSource> random)
    : model(random ? std::make_shared<GameMainModel>(itemSelectedState, std::move(random))
                   : std::make_shared<GameMainModel>(itemSelectedState)) {}

bool GameMainUserController::circleContainPoint(const engine::Node* node, engine::Vec2 point) {
    if (!node) return false;
    const engine::Vec2 centre = node->getPosition();
    const engine::Size size = node->getContentSize();
    // The circle is a little larger than the picture so that a finger between two balls
    // still catches one; the scale (selection pops) is deliberately left out.
    float r = (size.width + size.height) * 0.5f * 0.5f;
    // A 100 by 100 picture gives 50, widened here to 60, so a point 36 across and 48 up from the
    // centre still counts, being exactly on the edge.
    r = static_cast<float>(static_cast<double>(r) * 1.2);
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    return dx * dx + dy * dy <= r * r;
}

namespace {

engine::Vec2 pointInPlayArea(engine::Touch* touch, GameMainScene* scene) {
    engine::Node* area = scene ? scene->getEffectsContainer() : nullptr;
    if (!touch) return {};
    // Without an effects container the touch's own location is used unconverted.
    return area ? area->convertTouchToNodeSpace(touch) : touch->getLocation();
}

}  // namespace

bool GameMainUserController::touchBegan(engine::Touch* touch, engine::Event*,
                                        GameMainScene* scene) {
    return touchBeganAt(pointInPlayArea(touch, scene), scene);
}

void GameMainUserController::touchMoved(engine::Touch* touch, engine::Event*,
                                        GameMainScene* scene) {
    touchMovedAt(pointInPlayArea(touch, scene), scene);
}

void GameMainUserController::touchEnded(engine::Touch*, engine::Event*, GameMainScene* scene) {
    touchEndedAt(scene);
}

bool GameMainUserController::touchBeganAt(engine::Vec2 point, GameMainScene* scene) {
    if (!scene) return false;
    // The dust is tested before the balls, so it wins where the two overlap.
    if (circleContainPoint(scene->getDust(), point)) {
        model->touchCenter();
        scene->disabledFooterButtons();
        return true;
    }
    for (const auto& sprite : scene->getBallsList()) {
        if (!sprite->isPresence() || !circleContainPoint(sprite.get(), point)) continue;
        // Only the first ball under the finger is asked, even when it refuses.
        const bool accepted = model->touchBall(sprite->getId());
        if (accepted) scene->disabledFooterButtons();
        return accepted;
    }
    return false;
}

void GameMainUserController::touchMovedAt(engine::Vec2 point, GameMainScene* scene) {
    touchPoint = point;
    if (!scene) return;
    // Sliding off the dust releases the centre; sliding back does not press it again, which takes
    // a new down.
    if (!circleContainPoint(scene->getDust(), point)) model->releaseCenter();
    for (const auto& sprite : scene->getBallsList()) {
        if (!sprite->isPresence() || !circleContainPoint(sprite.get(), point)) continue;
        // This repeats on every move while the finger stays over the same ball, and the answer is
        // not used.
        model->touchBall(sprite->getId());
        return;
    }
}

void GameMainUserController::touchEndedAt(GameMainScene* scene) {
    model->releaseCenter();
    model->releaseBall();
    if (scene) scene->enabledFooterButtons();
}

void GameMainUserController::sendDtAndBalls(
    float dt, const std::vector<engine::RefPtr<CustomPhysicsSprite>>& sprites) {
    positions_.clear();
    for (const auto& sprite : sprites) {
        const engine::Vec2 p = sprite->getPosition();
        // Positions carry no ids and include sprites that are not present, so an entry is matched
        // to its ball by list order alone.
        positions_.push_back({p.x, p.y});
    }
    model->receiveDtAndBallsPosition(dt, positions_);
}
