#pragma once

#include <array>

#include "game/app/ItemSetInfo.h"
#include "game/menu/GameMenuPage_Base.h"

namespace engine::ui {
class CheckBox;
}

// The page on which the player picks items for the next play and starts it. While it shows,
// the menu header counts the chosen items' costs off the coins and jewels.
class GameMenuPage_h00_ItemSelect : public GameMenuPage_Base {
  public:
    static GameMenuPage_h00_ItemSelect* createWithMenuScene(GameMenuScene* menuScene);

    void createUI() override;
    void inAction(int fromOtherPage) override;
    void outAction() override;

    // A check box changed: `selected` is its new state.
    void touchEvent_itemCheckBox(engine::Ref* sender, bool selected, int item);
    void touchEvent_startButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_returnButton(engine::Ref* sender, engine::ui::TouchEventType type);

    int getPresentCoinsCosts() const { return presentCoinsCosts; }
    int getPresentJewelsCosts() const { return presentJewelsCosts; }
    ItemSelectedState getItemSelectedState() const {
        return ItemSelectedState(itemSelectedState.begin(), itemSelectedState.end());
    }

    void openModalLayer_o01_ConfirmExchangingJewelsForCoins();
    void openModalLayer_p01_ConfirmPurchasingJewels();

    engine::ui::CheckBox* getCheckBox(int item) const;

  private:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    GameMenuPage_h00_ItemSelect() = default;

    engine::Node* coinsNumber() const;
    engine::Node* jewelsNumber() const;
    void setDescription(std::string_view text);
    int itemCost(int item) const;

    std::array<bool, ItemSetInfo::itemCount> itemSelectedState{};
    int presentCoinsCosts = 0;
    int presentJewelsCosts = 0;
};
