#pragma once

#include <string>

#include "engine/physics/PhysicsSprite.h"
#include "game/play/GameMainModel.h"

class b2World;
class GameMainScene;

// The on-screen ball: a sprite that follows its Box2D body, drawn from the play sheet, pulled
// towards the middle of the screen, and able to play every change and vanish animation of a
// ball. It mirrors its record's id, number and flags so that hit tests need no model lookup.
class CustomPhysicsSprite : public engine::PhysicsSprite {
  public:
    enum BallTextureType : int {
        Normal = 0,
        Selected = 1,
        Disabled = 2,
    };

    static constexpr float kPointsPerMetre = 960.0f;
    // Distance from the centre (metres, half a ball) inside which the pull no longer grows.
    static constexpr float kCentralForceCore = 50.0f / kPointsPerMetre;
    // Strength of the pull towards the centre; the scene turns it off while play stands still.
    static float GM;

    static CustomPhysicsSprite* create();
    ~CustomPhysicsSprite() override;

    void initWithWorldAndView(b2World* world, GameMainScene* scene);
    void setUp(const GameMainModel::BallInfo& ballInfo);
    void changeTexture(int textureType, int ballType);
    void update(float dt) override;
    void setNegative();

    // Change animations.
    void selectedAnimation(GameMainScene* scene);
    void changeAnimation_bounce(GameMainScene* scene, int k);
    void changeAnimation_bounceWithExplosion(GameMainScene* scene, int k);
    void changeAnimation_bright(GameMainScene* scene);

    // Vanish animations.
    void vanishAnimation_towardNextBall(GameMainScene* scene, CustomPhysicsSprite* nextBall, int k);
    void vanishAnimation_towardDustAll(GameMainScene* scene, int k);
    void vanishAnimation_towardDust(GameMainScene* scene);
    void vanishAnimation_explosion(GameMainScene* scene, int k, bool withSound);
    void vanishAnimation_explosionLast(GameMainScene* scene, int k);
    void vanishAnimation_explosionSubtractionBall(GameMainScene* scene, int k);
    void vanishAnimation_explosionSpecialWeapon(GameMainScene* scene, int k, bool withSound);
    void vanishAnimation_explosionAtLastBonus(GameMainScene* scene, int k, bool withSound);
    void vanishAnimation_explosionSubtractionBallAtLastBonus(GameMainScene* scene, int k);

    int getId() const { return id; }
    int getNumber() const { return number; }
    void setNumber(int value) {
        previousNumber = number;
        number = value;
    }
    int getPreviousNumber() const { return previousNumber; }
    bool isPresence() const { return presence; }
    void setPresence(bool value) { presence = value; }
    bool isSelectEnable() const { return selectEnable; }
    void setSelectEnable(bool value) { selectEnable = value; }
    bool isSelected() const { return selected; }
    void setSelected(bool value) { selected = value; }
    int getBallTextureType() const { return ballTextureType; }
    bool getHasSubtractionShape() const { return hasSubtractionShape; }
    int getSubtractionLevel() const { return subtractionLevel; }
    engine::Sprite* getAfterimageSprite() const { return afterimageSprite; }
    engine::Sprite* getGlowSprite() const { return glowSprite; }

    // The force `update` applies this frame for a body of `mass` at `position` (design
    // pixels) in a window of `windowSize`; zero at the exact centre.
    static engine::Vec2 centralForce(float mass, engine::Vec2 position, engine::Size windowSize);

    // Frame names of the play sheet.
    static const std::string& normalFrameName(int number);
    static const std::string& selectedFrameName(int number);
    static const std::string& subtractionFrameName(int level);
    static const std::string& subtractionEffectFrameName(int level);

  private:
    enum class Copy { None, AfterimageInPreBalls };
    struct Burst {
        float delay = 0;
        const char* sound = nullptr;
        float scale = 3.0f;
        float seconds = 0.6f;
        Copy copy = Copy::None;
    };
    // The common burst of every explosion: an effect sprite at the ball that flashes and
    // grows while the ball leaves the screen 0.05 s after the flash.
    void runBurst(GameMainScene* scene, const Burst& burst);
    void showAfterimage(const std::string& frame, int depth, float seconds);
    void moveAfterimageToPreBalls(GameMainScene* scene);
    void returnAfterimage(GameMainScene* scene);
    void takeOffScreen();
    void setBallShape(const std::string& shape);

    int id = 0;
    int number = 1;
    int previousNumber = 1;
    bool presence = false;
    bool selectEnable = false;
    bool selected = false;
    int ballTextureType = Normal;
    bool hasSubtractionShape = false;
    int subtractionLevel = 1;
    engine::Sprite* afterimageSprite = nullptr;  // retained
    engine::Sprite* glowSprite = nullptr;        // retained
    b2World* world_ = nullptr;
};
