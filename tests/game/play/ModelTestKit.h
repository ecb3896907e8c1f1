#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "game/play/GameMainModel.h"
#include "game/play/RandomSource.h"

namespace modeltest {

using Model = GameMainModel;
using Ball = GameMainModel::BallInfo;
using BallType = GameMainModel::BallType;
using Anim = GameMainModel::VanishAnimationType;
using Status = GameMainModel::GameStatus;

// Scripted draws first, then a pinned Mersenne Twister; every requested range is recorded.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::uint32_t seed = 7) : fallback_(seed) {}

    void queue(std::vector<int> values) {
        queued_.insert(queued_.end(), values.begin(), values.end());
    }

    int uniform(int low, int high) override {
        ranges.emplace_back(low, high);
        if (!queued_.empty()) {
            const int value = queued_.front();
            queued_.pop_front();
            return value;
        }
        return fallback_.uniform(low, high);
    }

    std::vector<std::pair<int, int>> ranges;

  private:
    std::deque<int> queued_;
    SeededRandomSource fallback_;
};

inline ItemSelectedState items(std::initializer_list<int> selected) {
    ItemSelectedState state(8, false);
    for (const int index : selected) {
        state[static_cast<std::size_t>(index)] = true;
    }
    return state;
}

// A model with pinned draws and helpers that lay balls out the way a test needs them.
struct Play {
    explicit Play(ItemSelectedState state = items({}), std::uint32_t seed = 7)
        : random(std::make_shared<ScriptedRandom>(seed)), model(state, random) {}

    // Lets the start delay pass; the clock then shows 58 s (60 s less the 2 s of this step).
    void start() { step(2.0f); }

    // One frame step with every ball where the model last saw it.
    void step(float dt) {
        std::vector<Model::BallPosition> positions;
        for (const auto& ball : model.peekBallsInfoList()) {
            positions.push_back({ball->x, ball->y});
        }
        model.receiveDtAndBallsPosition(dt, positions);
    }

    // Gives the first present normal balls the numbers asked for and puts them in a row
    // 100 pixels apart (or at the given places); every other ball goes far away from them
    // and from each other. Returns the arranged balls' ids in order.
    std::vector<int> arrange(const std::vector<int>& numbers,
                             std::vector<Model::BallPosition> places = {}) {
        std::vector<int> ids;
        std::vector<Model::BallPosition> positions;
        int far = 0;
        for (const auto& ball : model.peekBallsInfoList()) {
            if (ball->presence && ball->type == BallType::Normal && ids.size() < numbers.size()) {
                const std::size_t i = ids.size();
                ball->number = numbers[i];
                ids.push_back(ball->id);
                positions.push_back(
                    i < places.size()
                        ? places[i]
                        : Model::BallPosition{100.0f + 100.0f * static_cast<float>(i), 100.0f});
            } else {
                positions.push_back({3000.0f + 400.0f * static_cast<float>(far), 3000.0f});
                ++far;
            }
        }
        model.receiveDtAndBallsPosition(0.0f, positions);
        return ids;
    }

    bool trace(const std::vector<int>& ids) {
        bool all = true;
        for (const int id : ids) {
            all = model.touchBall(id) && all;
        }
        return all;
    }

    // Arranges, traces and releases one chain; returns the points it added.
    int chain(const std::vector<int>& numbers) {
        const int before = model.getTotalPoints();
        trace(arrange(numbers));
        model.releaseBall();
        return model.getTotalPoints() - before;
    }

    Model::BallInfoPtr ball(int id) const {
        for (const auto& record : model.peekBallsInfoList()) {
            if (record->id == id) {
                return record;
            }
        }
        return nullptr;
    }

    std::vector<int> chainIds() const {
        std::vector<int> ids;
        for (const auto& record : model.peekSelectedBallsInfoList()) {
            ids.push_back(record->id);
        }
        return ids;
    }

    int presentNormals() const {
        int count = 0;
        for (const auto& record : model.peekBallsInfoList()) {
            count += record->presence && record->type == BallType::Normal ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<ScriptedRandom> random;
    Model model;
};

}  // namespace modeltest
