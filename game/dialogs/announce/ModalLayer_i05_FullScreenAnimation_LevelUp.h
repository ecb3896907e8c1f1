#pragma once

#include <cstdint>
#include <string>

#include "game/dialogs/announce/FullScreenAnimation_Base.h"

// The player reached a new level: a medal spins in with the level on it, then a plate with
// the level bonus that now applies and the coins the level brought.
class ModalLayer_i05_FullScreenAnimation_LevelUp : public FullScreenAnimation_Base {
  public:
    static constexpr const char* kName = "ModalLayer_i05_FullScreenAnimation_LevelUp";
    static constexpr const char* kStarBurstName = "StarBurst";
    static constexpr float kButtonDelay = 2.2f;

    static ModalLayer_i05_FullScreenAnimation_LevelUp* create();
    static ModalLayer_i05_FullScreenAnimation_LevelUp* getInstance();
    ~ModalLayer_i05_FullScreenAnimation_LevelUp() override;
    void createUI() override;

    using FullScreenAnimation_Base::open;
    void open(engine::Node* parent, int zOrder, std::int32_t level, std::int32_t levelBonusPercent,
              std::int32_t coins);
    void setAnimation(std::int32_t level, std::int32_t levelBonusPercent, std::int32_t coins);
    std::string makeMessage() const override;

    std::int32_t getLevel() const { return level; }

  private:
    std::int32_t level = 0;
    std::int32_t levelBonusPercent = 0;
    std::int32_t coins = 0;
    static ModalLayer_i05_FullScreenAnimation_LevelUp* _instance;
};
