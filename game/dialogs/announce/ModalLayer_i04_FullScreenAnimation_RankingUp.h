#pragma once

#include <cstdint>
#include <string>

#include "game/dialogs/announce/FullScreenAnimation_Base.h"

namespace engine {
class Sprite;
}

// The player overtook a friend: the two name plates trade places along opposite arcs, and
// their ranks and crowns change over once they have passed each other.
class ModalLayer_i04_FullScreenAnimation_RankingUp : public FullScreenAnimation_Base {
  public:
    static constexpr const char* kName = "ModalLayer_i04_FullScreenAnimation_RankingUp";
    static constexpr float kButtonDelay = 2.4f;
    static constexpr float kCrownY = 73.0f;
    static constexpr float kPlainCrownY = 68.0f;

    static ModalLayer_i04_FullScreenAnimation_RankingUp* create();
    static ModalLayer_i04_FullScreenAnimation_RankingUp* getInstance();
    ~ModalLayer_i04_FullScreenAnimation_RankingUp() override;
    void createUI() override;

    using FullScreenAnimation_Base::open;
    void open(engine::Node* parent, int zOrder, const std::string& myName, std::int32_t myScore,
              std::int32_t myOldRank, const std::string& myImageUrl, const std::string& rivalName,
              std::int32_t rivalScore, std::int32_t myNewRank, const std::string& rivalImageUrl);
    void setAnimation(const std::string& myImageUrl, const std::string& rivalImageUrl);
    // The ranks and crowns after the plates have passed each other.
    void swapRanks();
    std::string makeMessage() const override;

    // The crown of a plate for a rank: at the start only the first three places change the
    // layout's crown (and its glow); at the swap every other place shows the plain crown.
    static void applyCrown(engine::Sprite* crown, engine::Sprite* glow, std::int32_t rank,
                           bool atStart);

    std::int32_t getMyNewRank() const { return myNewRank; }

  protected:
    void onCloseStarted() override;

  private:
    void fillPlate(const std::string& plate, std::int32_t rank, const std::string& name,
                   std::int32_t score, const std::string& imageUrl);

    std::string myName;
    std::int32_t myScore = 0;
    std::int32_t myOldRank = 0;
    std::string rivalName;
    std::int32_t rivalScore = 0;
    std::int32_t myNewRank = 0;
    static ModalLayer_i04_FullScreenAnimation_RankingUp* _instance;
};
