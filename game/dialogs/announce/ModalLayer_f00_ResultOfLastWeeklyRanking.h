#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/dialogs/ModalLayer_Base.h"
#include "game/net/Replies.h"

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

// How last week's friends ranking ended: the player and their friends in order of score, coin
// prizes for the first three rows, and a claim button when one of those rows is the player's.
// The server confirms the amount; the prize animation, handed in as a route, celebrates it and
// credits the coins.
class ModalLayer_f00_ResultOfLastWeeklyRanking : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_f00_ResultOfLastWeeklyRanking";
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_ModalLayer_f00_resultOfLastWeeklyRank.csb";
    // Past this many rows the player's own rank is not told, only "-".
    static constexpr int kToldPlaces = 31;
    static constexpr float kCrownRankDrop = 5.0f;

    // Opens the prize animation for the place (0-based) and the confirmed amount.
    using PrizeAnimationRoute =
        std::function<void(engine::Node* parent, int zOrder, int index, int amount)>;

    static ModalLayer_f00_ResultOfLastWeeklyRanking* create();
    static ModalLayer_f00_ResultOfLastWeeklyRanking* getInstance();
    ~ModalLayer_f00_ResultOfLastWeeklyRanking() override;

    // Empty: no animation; the confirmed coins are then credited here, so a paid prize is
    // never lost.
    void setPrizeAnimationRoute(PrizeAnimationRoute route) { prizeAnimation_ = std::move(route); }

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void close() override;
    // The standard open, then the list (borrowed for the call only).
    virtual void open(engine::Node* parent, int zOrder,
                      const std::vector<Replies::RankingRow>& list);

    void setListView(const std::vector<Replies::RankingRow>& list);
    static bool doRank(const Replies::RankingRow& a, const Replies::RankingRow& b);

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_getBonusButton(engine::Ref* sender, engine::ui::TouchEventType type, int index);
    void onPrizeCompleted(const rapidjson::Value& reply, int index);
    void openModalLayer_f01_FullScreenAnimation_RankingBonus(int index, int amount);

    // The prize of a 0-based row: RankingBonus::prize for the first three, else 0.
    static int prizeOf(int index);
    // The bitmap font the prize amount of a place (0-based) is written in.
    static const char* prizeFontOf(int index);

  private:
    engine::ui::Widget* makeRow(const Replies::RankingRow& row, int index,
                                const std::string& selfId);

    PrizeAnimationRoute prizeAnimation_;
    static ModalLayer_f00_ResultOfLastWeeklyRanking* _instance;
};
