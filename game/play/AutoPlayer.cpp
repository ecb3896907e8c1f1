#include "game/play/AutoPlayer.h"

namespace {

using BallType = GameMainModel::BallType;

// The model's own neighbour rule: a chain grows only onto balls this close to its last ball.
constexpr float neighbourDistance = 150.0f;

struct Candidate {
    int id;
    int number;
    float x;
    float y;
};

class ChainSearch {
  public:
    ChainSearch(const std::vector<Candidate>& balls, int target, int budget)
        : balls_(balls), target_(target), budget_(budget) {
        const std::size_t count = balls.size();
        neighbours_.assign(count, {});
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = 0; b < count; ++b) {
                const float dx = balls[a].x - balls[b].x;
                const float dy = balls[a].y - balls[b].y;
                if (a != b && dx * dx + dy * dy <= neighbourDistance * neighbourDistance) {
                    neighbours_[a].push_back(b);
                }
            }
        }
        used_.assign(count, false);
    }

    std::vector<int> run() {
        for (std::size_t start = 0; start < balls_.size() && budget_ > 0; ++start) {
            visit(start, 0);
        }
        std::vector<int> ids;
        ids.reserve(best_.size());
        for (const std::size_t index : best_) {
            ids.push_back(balls_[index].id);
        }
        return ids;
    }

  private:
    void visit(std::size_t index, int sum) {
        if (--budget_ < 0) {
            return;
        }
        sum += balls_[index].number;
        if (sum > target_) {
            return;
        }
        used_[index] = true;
        path_.push_back(index);
        if (sum == target_) {
            if (path_.size() >= 2 && path_.size() > best_.size()) {
                best_ = path_;
            }
        } else {
            for (const std::size_t next : neighbours_[index]) {
                if (!used_[next]) {
                    visit(next, sum);
                }
            }
        }
        path_.pop_back();
        used_[index] = false;
    }

    const std::vector<Candidate>& balls_;
    int target_;
    int budget_;
    std::vector<std::vector<std::size_t>> neighbours_;
    std::vector<bool> used_;
    std::vector<std::size_t> path_;
    std::vector<std::size_t> best_;
};

}  // namespace

std::vector<int> AutoPlayer::findBestChain(const GameMainModel& model) const {
    std::vector<Candidate> balls;
    for (const auto& ball : model.peekBallsInfoList()) {
        if (ball->presence && ball->selectEnable && ball->type == BallType::Normal) {
            balls.push_back({ball->id, ball->number, ball->x, ball->y});
        }
    }
    ChainSearch search(balls, model.getBallsAddingPointsMaxThreshold(), settings_.searchBudget);
    return search.run();
}

AutoPlayerPlan AutoPlayer::planNextMove(const GameMainModel& model) const {
    AutoPlayerPlan plan;
    using Status = GameMainModel::GameStatus;
    using Step = AutoPlayerStep;
    const Status status = model.getGameStatus();
    if (status == Status::Ready || status == Status::TimeUp || status == Status::LastBonus) {
        return plan;
    }
    if (model.isTouching() || !model.peekSelectedBallsInfoList().empty()) {
        plan.steps.push_back({Step::Kind::Release, -1, 0.0f});
        return plan;
    }
    if (model.getSpecialWeaponChargedPercent() == 100.0f) {
        plan.steps.push_back({Step::Kind::PressSpecialWeapon, -1, 0.0f});
        return plan;
    }

    const std::vector<int> chain = findBestChain(model);

    // The strongest rare honey lowers the most numbers.
    const GameMainModel::BallInfo* honey = nullptr;
    int honeys = 0;
    for (const auto& ball : model.peekBallsInfoList()) {
        if (ball->presence && ball->type != BallType::Normal) {
            ++honeys;
            if (honey == nullptr || static_cast<int>(ball->type) > static_cast<int>(honey->type)) {
                honey = ball.get();
            }
        }
    }
    if (honey != nullptr && (static_cast<int>(chain.size()) < settings_.preferChainFromLength ||
                             honeys >= settings_.tapHoneysFrom)) {
        plan.steps.push_back({Step::Kind::TouchDown, honey->id, 0.0f});
        plan.steps.push_back({Step::Kind::Release, -1, 0.0f});
        return plan;
    }
    if (!chain.empty()) {
        plan.steps.push_back({Step::Kind::TouchDown, chain.front(), 0.0f});
        for (std::size_t i = 1; i < chain.size(); ++i) {
            plan.steps.push_back({Step::Kind::MoveTo, chain[i], 0.0f});
        }
        plan.steps.push_back({Step::Kind::Release, -1, 0.0f});
        return plan;
    }
    plan.steps.push_back({Step::Kind::HoldHole, -1, model.getConfig().remainingTimeForShuffle});
    return plan;
}
