#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "game/menu/GameMenuPage_Base.h"
#include "game/net/LocalDatabase.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

// The menu's home page: the week's ranking among friends who play, with crowns for the first
// three places and a present button per friend once a day, and the buttons to play, invite
// friends and open the mailbox, the settings and the life-point exchange. It refreshes the
// ranking from the server once per app start and per play, and notices a new ranking week.
class GameMenuPage_g00_Ranking : public GameMenuPage_Base {
  public:
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_GameMenuPage_g00_Ranking.csb";
    static constexpr int kUnranked = 9999;
    static constexpr float kCrownRankDrop = 5.0f;

    static GameMenuPage_g00_Ranking* createWithMenuScene(GameMenuScene* menuScene);

    void createUI() override;
    void inAction(int fromOtherPage) override;
    void outAction() override;

    void updateRanking();
    void onLoginRankingCompleted(rapidjson::Document& reply);
    void setListView();
    // The rows as the list shows them, for the given query result (place p from 1).
    void setListView(const std::vector<LocalDatabase::RankingListRow>& rows);

    void touchEvent_playButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_inviteFriendsButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void openModalLayer_k00_InviteFriends();
    void touchEvent_lifePointsButton(engine::Ref* sender, engine::ui::TouchEventType type,
                                     const std::string& displayName, const std::string& parloUserId,
                                     const std::string& gameUserId);
    void openModalLayer_n00_PresentLifeForFriend(engine::Ref* sender,
                                                 const std::string& displayName,
                                                 const std::string& parloUserId,
                                                 const std::string& gameUserId);

    bool getOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking() const {
        return isWeeklyResultDue;
    }
    void setFalseForOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking() {
        isWeeklyResultDue = false;
    }

    engine::ui::ListView* getListView() const;

  private:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    GameMenuPage_g00_Ranking() = default;

    engine::ui::Widget* makeRow(const LocalDatabase::RankingListRow& row, int place,
                                const std::string& selfId, std::int64_t now);

    bool isWeeklyResultDue = false;
};
