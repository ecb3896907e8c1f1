#pragma once

#include <cstdint>
#include <string>

#include "game/dialogs/announce/FullScreenAnimation_Base.h"

// A new weekly high score: the score on a plate between two nest sticks, bees, rays and a
// burst. When it closes an interstitial ad is due on the ranking page.
class ModalLayer_i03_FullScreenAnimation_HighScore : public FullScreenAnimation_Base {
  public:
    static constexpr const char* kName = "ModalLayer_i03_FullScreenAnimation_HighScore";
    static constexpr float kButtonDelay = 1.7f;

    static ModalLayer_i03_FullScreenAnimation_HighScore* create();
    static ModalLayer_i03_FullScreenAnimation_HighScore* getInstance();
    ~ModalLayer_i03_FullScreenAnimation_HighScore() override;
    void createUI() override;

    using FullScreenAnimation_Base::open;
    void open(engine::Node* parent, int zOrder, std::int32_t score);
    void close() override;
    void setAnimation(std::int32_t score);
    std::string makeMessage() const override;

    std::int32_t getScore() const { return score; }

  private:
    std::int32_t score = 0;
    static ModalLayer_i03_FullScreenAnimation_HighScore* _instance;
};
