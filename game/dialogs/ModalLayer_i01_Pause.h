#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Shown while a play is paused: go on with the play, or give it up for the menu.
class ModalLayer_i01_Pause : public ModalLayer_Base {
  public:
    static ModalLayer_i01_Pause* create();
    static ModalLayer_i01_Pause* getInstance();
    ~ModalLayer_i01_Pause() override;
    void createUI() override;

    void touchEvent_continueButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_toRankingButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_i01_Pause* _instance;
};
