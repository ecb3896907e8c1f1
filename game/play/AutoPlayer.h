#pragma once

#include <vector>

#include "game/play/AutoPlayerPlan.h"
#include "game/play/GameMainModel.h"

// The bot's planning half: looks at the model and says what to do next. It never changes
// the model; AutoPlayerModelRunner (or an on-screen driver) carries the plan out.
class AutoPlayer {
  public:
    struct Settings {
        // Balls the chain search may step onto per plan. The search cuts every path that
        // cannot beat the longest chain found and seldom needs a tenth of this; the cap keeps a
        // plan cheap when very many 1s lie together.
        int searchBudget = 6000;
        // A rare honey is tapped when no chain at least this long is found.
        int preferChainFromLength = 4;
        // Honeys take room from the numbered balls: with this many in the jar one is tapped
        // whatever chain is on offer.
        int tapHoneysFrom = 3;
    };

    AutoPlayer() = default;
    explicit AutoPlayer(Settings settings) : settings_(settings) {}

    // The next move for a model between chains: fire a full weapon, trace the longest chain
    // that reaches the target, tap a rare honey, or hold the hole when stuck. Empty when
    // there is nothing to do (the clock has not run yet or the time is up).
    AutoPlayerPlan planNextMove(const GameMainModel& model) const;

    // The ids, in tracing order, of the longest chain of neighbouring normal balls whose
    // numbers add up to the current target; empty when there is none.
    std::vector<int> findBestChain(const GameMainModel& model) const;

  private:
    Settings settings_;
};
