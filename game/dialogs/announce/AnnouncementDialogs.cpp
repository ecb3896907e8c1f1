/*
 * Connects the menu's high score, ranking-up and level-up routes to their dialogs. Filling only
 * stores the openers; a dialog is fetched when its opener runs, given the share route, then opened
 * with values taken from the record.
 */
#include "game/dialogs/announce/AnnouncementDialogs.h"

#include "game/dialogs/announce/ModalLayer_i03_FullScreenAnimation_HighScore.h"
#include "game/dialogs/announce/ModalLayer_i04_FullScreenAnimation_RankingUp.h"
#include "game/dialogs/announce/ModalLayer_i05_FullScreenAnimation_LevelUp.h"
#include "game/menu/GameMenuSceneRoutes.h"

namespace AnnouncementDialogs {

// The lambdas hold their own copies of share, so the routes do not depend on the caller's argument
// after this returns.
void fill(GameMenuSceneRoutes& routes, ShareRoute share) {
    routes.highScore = [share](engine::Node* ui, int zOrder,
                               const GameScoreData::HighScoreAnimationInfo& info) {
        auto* dialog = ModalLayer_i03_FullScreenAnimation_HighScore::getInstance();
        // Handed over before open, so the dialog already has its route when it shows.
        dialog->setShareRoute(share);
        dialog->open(ui, zOrder, info.score);
    };
    routes.rankingUp = [share](engine::Node* ui, int zOrder,
                               const GameScoreData::RankingUpAnimationInfo& info) {
        auto* dialog = ModalLayer_i04_FullScreenAnimation_RankingUp::getInstance();
        dialog->setShareRoute(share);
        // The player's values come first and the rival's after them, except that the player's new
        // rank sits between the rival's score and image.
        dialog->open(ui, zOrder, info.myName, info.myScore, info.myOldRank, info.myImageUrl,
                     info.rivalName, info.rivalScore, info.myNewRank, info.rivalImageUrl);
    };
    routes.levelUp = [share](engine::Node* ui, int zOrder,
                             const GameScoreData::LevelUpAnimationInfo& info) {
        auto* dialog = ModalLayer_i05_FullScreenAnimation_LevelUp::getInstance();
        dialog->setShareRoute(share);
        dialog->open(ui, zOrder, info.level, info.levelBonusPercent, info.coins);
    };
}

}  // namespace AnnouncementDialogs
