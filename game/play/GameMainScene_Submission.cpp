// After a play: the friends ranking-up search on the local cache, the score submission, and
// the profile credit once the server has the score.
#include <string>

#include "engine/core/Ref.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/GameConst.h"
#include "game/app/GameScene_Base.h"
#include "game/app/UserDataKeys.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/LocalDatabase.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/play/GameMainScene.h"

void GameMainScene::checkRankingUp(GameScoreData& record, int finalScore) {
    // The player is a row of the cached ranking too, holding last week's best until this
    // play: with no friend overtaken, that row is the one reached and the place is unchanged.
    const auto reached = LocalDatabase::firstRowReachedBy(finalScore);
    if (!reached) return;
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    const int oldRank = store.getIntegerForKey(UserDataKeys::SELF_RANKING, 0);
    if (reached->position >= oldRank) return;
    record.setRankingUpAnimationInfo(
        true, store.getStringForKey(UserDataKeys::USER_DISPLAY_NAME), finalScore, oldRank,
        store.getStringForKey(UserDataKeys::USER_IMAGE_URL), reached->displayName,
        reached->highScore, reached->position, reached->imageUrl);
    store.setIntegerForKey(UserDataKeys::SELF_RANKING, reached->position);
    store.flush();
}

void GameMainScene::sendDataAfterClear(const GameScoreData& record, int finalScore) {
    const std::string body = RequestBodies::clear(
        engine::SettingsStore::getInstance().getStringForKey(UserDataKeys::USER_ID), finalScore);
    auto* request = new HttpClientHelper(HttpClientHelper::Type::Post, "");
    request->setUrl(Urls::CLEAR);
    request->setPostData(body.c_str());
    // The reply handler holds the scene, so a reply never reaches a scene that has gone; the
    // hold ends with the request object, after whatever reply came.
    engine::RefPtr<GameMainScene> self(this);
    request->setCallback([self, record](rapidjson::Document& reply) {
        self->onGameClearRequestCompleted(reply, record);
    });
    request->send();
    GameConst::restartFlag = true;
}

void GameMainScene::onGameClearRequestCompleted(rapidjson::Document&, GameScoreData record) {
    GameScene_Base::updateUserData(record.getDelta_level(), record.getDelta_exp(),
                                   record.getGameCoinsNumber() + record.getDelta_coins(), 0,
                                   record.getDelta_lifePoints());
    if (!routes_.menu) return;
    engine::Scene* menu = routes_.menu(SceneType::Main, MenuPageType::Score, &record);
    if (GameScene_Base* current = GameScene_Base::getInstance(); current && menu)
        current->gotoNextScene(menu);
}
