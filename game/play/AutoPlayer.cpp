#include "game/play/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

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

// Balls are sets of bits below; the jar holds far fewer than this many.
using BallMask = std::uint64_t;
constexpr std::size_t maxSearchBalls = 64;

// Depth-first search for the longest chain, cut by a bound on how far a path can still grow:
// with room r left below the target a path takes at most as many more balls as the smallest
// free numbers fit into r. A path whose best possible length cannot beat the longest chain
// found is not extended, and the search ends as soon as a chain turns up as long as any group
// of neighbouring balls could hold. Neither cut drops a path that could have won, so the
// chain found is the one an exhaustive search in the same order would find; the budget only
// caps a jar so crowded with small numbers that even the cut search would run long.
class ChainSearch {
  public:
    ChainSearch(const std::vector<Candidate>& balls, int target, int budget)
        : balls_(balls), target_(std::max(target, 0)), budget_(budget) {
        const std::size_t count = balls.size();
        neighbours_.assign(count, 0);
        free_.assign(static_cast<std::size_t>(std::max(target_, 1)) + 1, 0);
        within_.assign(free_.size(), 0);
        numbered_.assign(free_.size(), 0);
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = a + 1; b < count; ++b) {
                const float dx = balls[a].x - balls[b].x;
                const float dy = balls[a].y - balls[b].y;
                if (dx * dx + dy * dy <= neighbourDistance * neighbourDistance) {
                    neighbours_[a] |= BallMask{1} << b;
                    neighbours_[b] |= BallMask{1} << a;
                }
            }
            // Numbers above the target never join a chain and are not counted.
            const int number = balls[a].number;
            if (number <= target_) {
                ++free_[static_cast<std::size_t>(number)];
                numbered_[static_cast<std::size_t>(number)] |= BallMask{1} << a;
                for (std::size_t room = static_cast<std::size_t>(number); room < within_.size();
                     ++room) {
                    within_[room] |= BallMask{1} << a;
                }
            }
        }
        longestPossible_ = longestPossible();
    }

    std::vector<int> run() {
        for (std::size_t start = 0;
             longestPossible_ >= 2 && start < balls_.size() && budget_ > 0 && !done(); ++start) {
            if (balls_[start].number <= target_) {
                visit(start, 0);
            }
        }
        std::vector<int> ids;
        ids.reserve(bestLength_);
        for (std::size_t i = 0; i < bestLength_; ++i) {
            ids.push_back(balls_[best_[i]].id);
        }
        return ids;
    }

  private:
    // Most balls that the free numbers can add without passing `room`: the smallest first.
    int moreBallsWithin(int room) const {
        // Ones are most of a long chain: taken in one step.
        int balls = std::min(free_[1], room);
        room -= balls;
        for (int number = 2; number <= room; ++number) {
            const int fit = std::min(free_[static_cast<std::size_t>(number)], room / number);
            balls += fit;
            room -= fit * number;
        }
        return balls;
    }

    // Most balls of `set` that fit into `room`: the smallest numbers first.
    int ballsOfWithin(BallMask set, int room) const {
        int balls = 0;
        for (int number = 1; number <= room; ++number) {
            for (BallMask left = set & numbered_[static_cast<std::size_t>(number)];
                 left != 0 && number <= room; left &= left - 1) {
                ++balls;
                room -= number;
            }
        }
        return balls;
    }

    // The balls of `allowed` that a path from ball `from` can reach.
    BallMask reachable(std::size_t from, BallMask allowed) const {
        BallMask reached = 0;
        for (BallMask frontier = neighbours_[from] & allowed; frontier != 0;) {
            reached |= frontier;
            BallMask next = 0;
            for (; frontier != 0; frontier &= frontier - 1) {
                next |= neighbours_[static_cast<std::size_t>(std::countr_zero(frontier))];
            }
            frontier = next & allowed & ~reached;
        }
        return reached;
    }

    // The longest chain the jar could hold: a chain of L balls has no number above the
    // target less L - 1, and lies within one group of such balls joined as neighbours.
    std::size_t longestPossible() const {
        for (int length = moreBallsWithin(target_); length >= 2; --length) {
            BallMask rest = within_[static_cast<std::size_t>(target_ - length + 1)];
            while (rest != 0) {
                const auto seed = static_cast<std::size_t>(std::countr_zero(rest));
                const BallMask group = reachable(seed, rest) | BallMask{1} << seed;
                if (ballsOfWithin(group, target_) >= length) {
                    return static_cast<std::size_t>(length);
                }
                rest &= ~group;
            }
        }
        return 0;
    }

    bool done() const { return bestLength_ >= 2 && bestLength_ >= longestPossible_; }

    // Extends the path onto ball `index`, whose number fits the room left after `sum`.
    void visit(std::size_t index, int sum) {
        if (--budget_ < 0) {
            return;
        }
        const int number = balls_[index].number;
        const int room = target_ - sum - number;
        used_ |= BallMask{1} << index;
        path_[length_++] = static_cast<std::uint8_t>(index);
        --free_[static_cast<std::size_t>(number)];
        if (room == 0) {
            if (length_ >= 2 && length_ > bestLength_) {
                best_ = path_;
                bestLength_ = length_;
            }
        } else if (length_ + static_cast<std::size_t>(moreBallsWithin(room)) >
                   std::max<std::size_t>(bestLength_, 1)) {
            BallMask next = neighbours_[index] & within_[static_cast<std::size_t>(room)] & ~used_;
            for (; next != 0 && !done(); next &= next - 1) {
                visit(static_cast<std::size_t>(std::countr_zero(next)), sum + number);
            }
        }
        ++free_[static_cast<std::size_t>(number)];
        --length_;
        used_ &= ~(BallMask{1} << index);
    }

    const std::vector<Candidate>& balls_;
    int target_;
    int budget_;
    std::vector<BallMask> neighbours_;
    std::vector<BallMask> within_;    // by room: the balls whose number fits into it
    std::vector<BallMask> numbered_;  // by number: the balls showing it
    std::vector<int> free_;           // balls off the path by number, up to the target
    BallMask used_ = 0;               // balls on the path
    std::size_t longestPossible_ = 0;
    std::array<std::uint8_t, maxSearchBalls> path_{};
    std::size_t length_ = 0;
    std::array<std::uint8_t, maxSearchBalls> best_{};
    std::size_t bestLength_ = 0;
};

}  // namespace

std::vector<int> AutoPlayer::findBestChain(const GameMainModel& model) const {
    std::vector<Candidate> balls;
    for (const auto& ball : model.peekBallsInfoList()) {
        // Only a number of at least 1 moves a chain towards its target. The jar holds 26
        // balls; a search over more than 64 would only see the first 64.
        if (ball->presence && ball->selectEnable && ball->type == BallType::Normal &&
            ball->number >= 1 && balls.size() < maxSearchBalls) {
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
