#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/app/ItemSetInfo.h"
#include "game/play/GameMainModel.h"

class CustomPhysicsSprite;
class GameMainScene;
class RandomSource;

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

// Between the finger and the play model: turns one finger's down, move and lift over the
// play area into the model's touch calls, keeps the finger's last point for the chain line,
// and forwards the frame step with the ball positions.
class GameMainUserController {
  public:
    explicit GameMainUserController(const ItemSelectedState& itemSelectedState,
                                    std::shared_ptr<RandomSource> random = nullptr);

    std::shared_ptr<GameMainModel> getModel() const { return model; }
    engine::Vec2 getTouchPoint() const { return touchPoint; }

    // The point is in the space of the listener's target (the effects container).
    bool touchBegan(engine::Touch* touch, engine::Event* event, GameMainScene* scene);
    void touchMoved(engine::Touch* touch, engine::Event* event, GameMainScene* scene);
    void touchEnded(engine::Touch* touch, engine::Event* event, GameMainScene* scene);
    // The same on a point already in the play area's space.
    bool touchBeganAt(engine::Vec2 point, GameMainScene* scene);
    void touchMovedAt(engine::Vec2 point, GameMainScene* scene);
    void touchEndedAt(GameMainScene* scene);

    static bool circleContainPoint(const engine::Node* node, engine::Vec2 point);

    void sendDtAndBalls(float dt, const std::vector<engine::RefPtr<CustomPhysicsSprite>>& sprites);

  private:
    engine::Vec2 touchPoint;
    std::shared_ptr<GameMainModel> model;
    std::vector<GameMainModel::BallPosition> positions_;  // reused every frame
};
