#pragma once

#include <cstdint>
#include <string>

#include "game/dialogs/announce/FullScreenAnimation_Base.h"

// Last week's prize: the coin stack of the place drops in with the amount, and the coins are
// in the profile from the first frame. It has its own sheet, loaded with the instance and let
// go when it closes, and it never asks the menu for an announcement.
class ModalLayer_f01_FullScreenAnimation_RankingBonus : public FullScreenAnimation_Base {
  public:
    static constexpr const char* kName = "ModalLayer_f01_FullScreenAnimation_RankingBonus";
    static constexpr const char* kSheet = "FullScreenAnimation_RankingBonus";  // its own
    static constexpr const char* kStarBurstName = "StarBurst";
    static constexpr float kButtonDelay = 2.0f;

    static ModalLayer_f01_FullScreenAnimation_RankingBonus* create();
    static ModalLayer_f01_FullScreenAnimation_RankingBonus* getInstance();
    ~ModalLayer_f01_FullScreenAnimation_RankingBonus() override;
    void createUI() override;

    using FullScreenAnimation_Base::open;
    // index: the 0-based place (0 first, 1 second, anything else third); amount: the coins the
    // server granted.
    void open(engine::Node* parent, int zOrder, int index, int amount);
    void setAnimation(int index, int amount);

    // The place's coin stack and bitmap font.
    static std::string iconFor(int index);
    static std::string fontFor(int index);

  protected:
    bool continuesAnnouncements() const override { return false; }
    void onCloseEnded() override;

  private:
    static ModalLayer_f01_FullScreenAnimation_RankingBonus* _instance;
};
