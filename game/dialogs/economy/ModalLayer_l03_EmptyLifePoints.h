#pragma once

#include <functional>

#include "game/dialogs/ModalLayer_Base.h"

// Tells the player that no life point is left for a play: OK leads to the offer of life
// points for jewels, Cancel closes.
class ModalLayer_l03_EmptyLifePoints : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l03_EmptyLifePoints";
    // Where the offer's request button leads (empty: nowhere), handed on to the offer.
    using Route = std::function<void(engine::Node* parent, int zOrder)>;

    static ModalLayer_l03_EmptyLifePoints* create();
    static ModalLayer_l03_EmptyLifePoints* getInstance();
    ~ModalLayer_l03_EmptyLifePoints() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void setRequestLifePointRoute(Route route) { requestLifePoint_ = std::move(route); }

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    Route requestLifePoint_;
    static ModalLayer_l03_EmptyLifePoints* _instance;
};
