#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/app/ItemSetInfo.h"
#include "game/net/Replies.h"
#include "game/play/GameScoreData.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Widget;
}
}  // namespace engine

// Where the menu leads: the play it starts, the certification page a guest's invite button
// opens, and the dialogs it and its pages open. The application frame fills this in one
// place; a test fills it with its own. An empty dialog opener opens nothing, and the menu
// goes on as it does once that dialog has closed.
struct GameMenuSceneRoutes {
    // The play scene for the chosen items (autoreleased), or null to stay.
    std::function<engine::Scene*(const ItemSelectedState& items)> play;
    // Pushes the web view with the local certification page (a guest's way to log in).
    std::function<void()> certificationPage;

    // Each opener attaches its dialog to `ui` ("GameMenuScene_UI") at depth `zOrder`.
    using Opener = std::function<void(engine::Node* ui, int zOrder)>;
    Opener tutorial;
    Opener information;
    Opener emptyLifePoints;
    Opener exchangeJewelsForCoins;
    Opener confirmExchangingJewelsForCoins;
    Opener config;
    Opener mailBox;
    Opener exchangeJewelsForLifePoints;
    Opener inviteFriends;
    // Last week's result: the numbered entries in key order, then the player's own entry.
    std::function<void(engine::Node* ui, int zOrder, const std::vector<Replies::RankingRow>&)>
        resultOfLastWeeklyRanking;
    // A friend's row: its present button, the friend's name, messenger id and game id.
    std::function<void(engine::Node* ui, int zOrder, engine::ui::Widget* button,
                       const std::string& displayName, const std::string& parloUserId,
                       const std::string& gameUserId)>
        presentLifeForFriend;
    // The after-play announcements; each dialog calls statusUpAnimations when it closes.
    std::function<void(engine::Node* ui, int zOrder, const GameScoreData::HighScoreAnimationInfo&)>
        highScore;
    std::function<void(engine::Node* ui, int zOrder, const GameScoreData::RankingUpAnimationInfo&)>
        rankingUp;
    std::function<void(engine::Node* ui, int zOrder, const GameScoreData::LevelUpAnimationInfo&)>
        levelUp;
};
