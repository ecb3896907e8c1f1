#pragma once

#include <functional>

#include "game/dialogs/ModalLayer_Base.h"

// The offer of life points for jewels: the exchange button asks the question (or offers the
// jewel shop when the jewels the player can spend fall short), the request button asks
// friends for life instead. The offer stays open beneath either.
class ModalLayer_l00_ExchangeJewelsForLifePoints : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l00_ExchangeJewelsForLifePoints";
    static constexpr int kAmounts = 5;  // life points
    static constexpr int kCosts = 5;    // jewels
    // Opens the request for life from friends on this dialog's parent (empty: nothing).
    using Route = std::function<void(engine::Node* parent, int zOrder)>;

    static ModalLayer_l00_ExchangeJewelsForLifePoints* create();
    static ModalLayer_l00_ExchangeJewelsForLifePoints* getInstance();
    ~ModalLayer_l00_ExchangeJewelsForLifePoints() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void setRequestLifePointRoute(Route route) { requestLifePoint_ = std::move(route); }

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_exchangeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_requestButton(engine::Ref* sender, engine::ui::TouchEventType type);

    int getAmounts() const { return amounts; }
    int getCosts() const { return costs; }

  private:
    int amounts = kAmounts;
    int costs = kCosts;
    Route requestLifePoint_;
    static ModalLayer_l00_ExchangeJewelsForLifePoints* _instance;
};
