#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/app/ItemSetInfo.h"
#include "game/play/RandomSource.h"

// The whole state of one play and its rules, with no drawing and no physics: the balls and
// the chain the finger draws, the clock and its statuses, points, combo, fever, the special
// weapon, coins, the last bonus and the continue. The play scene reports the frame time and
// ball positions once per frame and reads back what changed.
class GameMainModel {
  public:
    enum class BallType : int {
        Normal = 0,
        SubtractionBall1 = 4,
        SubtractionBall2 = 5,
        SubtractionBall3 = 6,
    };

    enum class VanishAnimationType : int {
        Merge = 0,
        Erase = 1,
        Subtraction = 2,
        SpecialWeapon = 3,
        Shuffle = 4,
    };

    enum class GameStatus : int {
        Ready = 0,
        Playing = 1,
        FeverIn = 2,
        FeverOut = 3,
        TimeUp = 4,
        LastBonus = 5,
    };

    // The rule-side record of one ball, shared with the scene, whose sprite keeps only the id.
    struct BallInfo {
        int id = 0;
        float initX = 0.0f;  // start position, fraction of the design area (x across, y up)
        float initY = 0.0f;
        float x = 0.0f;  // last reported position, design pixels of the balls container
        float y = 0.0f;
        float velocityX = 0.0f;  // start velocity, metres per second
        float velocityY = 0.0f;
        int number = 0;  // 1 to 9, or 0 for a rare honey
        BallType type = BallType::Normal;
        bool presence = true;
        bool selectEnable = true;
        bool selected = false;
        bool vanishing = false;
        VanishAnimationType vanishAnimationType =
            VanishAnimationType::Merge;  // first record of a vanish list
        int coinsNumber = 0;
        bool atLastBonus = false;  // first record of a vanish list
        int chainLength = 0;       // first record of a vanish list made by releaseBall
    };
    using BallInfoPtr = std::shared_ptr<BallInfo>;
    using BallInfoList = std::vector<BallInfoPtr>;

    // One ball position reported by the scene, in ballsInfoList order.
    struct BallPosition {
        float x = 0.0f;
        float y = 0.0f;
    };

    // The play parameters as copied from the rule constants and changed by the items.
    struct Config {
        float defaultTimeLeft = 0.0f;
        int ballsNumber = 0;
        int ballsAddingPointsMaxThreshold_normal = 0;
        int ballsAddingPointsMaxThreshold_bonus = 0;
        float feverPointsThreshold = 0.0f;
        float feverModeLength = 0.0f;
        float feverModeGainTime = 0.0f;
        int feverModePointsScaleFactor = 0;
        float comboDurationTime = 0.0f;
        float specialWeaponThreshold = 0.0f;
        int specialWeaponPerPoints = 0;
        int specialWeaponPerPointsAtLastbonus = 0;
        int subtractionBall_1_threshold = 0;
        int subtractionBall_2_threshold = 0;
        int subtractionBall_3_threshold = 0;
        int subtractionEffectPerPoints = 0;
        int subtractionEffectPerPointsAtLastbonus = 0;
        int coinsChainThreshold = 0;
        std::array<int, 9> getCoinsNumber_chain{};  // chain positions 2 to 10
        int getCoinsNumber_subtractionEffect = 0;
        int getCoinsRate_subtractionEffect = 0;
        int getCoinsNumber_specialWeapon = 0;
        int getCoinsRate_specialWeapon = 0;
        std::array<int, 8> number_percent{};  // number1_percent ... number8_percent
        float remainingTimeForShuffle = 0.0f;
        float continueAmounts = 0.0f;
    };

    // Production: chance comes from the system's nondeterministic source.
    explicit GameMainModel(const ItemSelectedState& state);
    // Tests and the bot pin the draws with their own source.
    GameMainModel(const ItemSelectedState& state, std::shared_ptr<RandomSource> source);

    GameMainModel(const GameMainModel&) = delete;
    GameMainModel& operator=(const GameMainModel&) = delete;

    void setConfig(ItemSelectedState state);

    // Balls and chains.
    bool touchBall(int id);
    void releaseBall();
    void touchCenter();
    void releaseCenter();
    void launchShuffle();
    int subtractionBallEffect(int strength);
    void addBallsInfo(int count);
    void eraseVanishBallsFromInfoList();

    BallInfoList getBallsInfoList() const { return ballsInfoList; }
    BallInfoList getSelectedBallsInfoList() const { return selectedBallsInfoList; }
    // Hands the latest resolution's records to the scene and empties the model's list.
    BallInfoList getVanishAnimationBallsInfoList();
    // Balls created since the last call; resets the count.
    int getAddBallsNumber();
    // Read-only views for callers that must not copy (the bot, the frame loop).
    const BallInfoList& peekBallsInfoList() const { return ballsInfoList; }
    const BallInfoList& peekSelectedBallsInfoList() const { return selectedBallsInfoList; }
    const BallInfoList& peekLastBonusBallsInfoList() const { return lastBonusBallsInfoList; }

    int getBallsNumber() const { return ballsNumber; }
    int getPresentPoints() const { return presentPoints; }
    int getBallsAddingPointsMaxThreshold() const { return ballsAddingPointsMaxThreshold; }
    bool isCenterSelected() const { return centerSelected; }
    bool isTouching() const { return touching; }
    bool isSpecialBallSelected() const { return specialBallSelected; }
    int getAngleOffset() const { return angleOffset; }
    const Config& getConfig() const { return config; }
    const ItemSelectedState& getItemSelectedState() const { return itemSelectedState; }

    // Clock, points, combo, fever, special weapon.
    void receiveDtAndBallsPosition(float dt, const std::vector<BallPosition>& positions);
    void setGameStatus(GameStatus status);
    GameStatus getGameStatus() const { return gameStatus; }
    GameStatus getGamePrevStatus() const { return gamePrevStatus; }
    float getTimeLeft() const { return timeLeft; }
    float getInitTimeLeft() const { return initTimeLeft; }
    float getTimeAtStart() const { return timeAtStart; }
    int getDefaultTimeLeft() const { return static_cast<int>(config.defaultTimeLeft); }
    int getFeverModeGainTime() const { return static_cast<int>(config.feverModeGainTime); }
    int getExtendTimeOfItem() const { return static_cast<int>(extendTimeOfItem); }
    int getTotalPoints() const { return totalPoints; }
    int getCoinsNumber() const { return coinsNumber; }
    int getComboCounts() const { return comboCounts; }
    float getComboTimer() const { return comboTimer; }
    int getGameExtendCounts() const { return gameExtendCounts; }
    int getCoinsChainThreshold() const { return config.coinsChainThreshold; }
    bool isFeverMode() const { return feverMode; }
    bool isAtLastBonus() const { return atLastBonus; }
    float getSpecialWeaponScaleFactor() const { return specialWeaponScaleFactor; }
    float getFeverPoints() const;
    float getSpecialWeaponChargedPercent() const;
    int getAddingPoints() const;
    void calculateTotalPoints(int points, int combo);
    void calculateSpecialWeaponPoints();
    void calculateFeverPoints();
    void updateComboCounts();
    void pressSpecialWeaponButton();
    bool hasLastBonus() const;
    bool lastBonusLaunch();
    void gameExtend();

  private:
    void setUpGameParamsAtInit();
    void createBallsInInit();
    void createBallInfo(int id);
    int drawNumber();
    void refreshSelectEnable();
    void selectEnableNeedsWalk() { selectEnableCurrent = false; }
    void checkLengthSelectedBallToRest();
    void setAllPresentSelectable();
    void vanish(BallInfo& ball);
    void dropChainAtTimeUp();
    void createPendingBalls(int& pending);
    bool isWeaponCharged() const;

    std::shared_ptr<RandomSource> random;
    ItemSelectedState itemSelectedState;
    Config config;

    BallInfoList ballsInfoList;
    BallInfoList selectedBallsInfoList;
    BallInfoList vanishAnimationBallsInfoList;
    BallInfoList lastBonusBallsInfoList;
    // Records taken out of the jar, kept so that a new ball can reuse one that nobody else
    // holds any more instead of asking the heap for a record of its own.
    BallInfoList spareBallsInfoList;

    int ballsNumber = 0;
    int addBallsNumber = 0;
    int ballsToAdd = 0;
    int shuffledBallsNumber = 0;
    bool touching = false;
    bool specialBallSelected = false;
    bool centerSelected = false;
    float centerTimer = 0.0f;
    int presentPoints = 0;
    int ballsAddingPointsMaxThreshold = 0;
    // True while the balls' selectEnable flags are what a walk over the jar as it is now
    // would give: nothing it reads (places, numbers, kinds, presence, the chain, the target)
    // has changed since. A frame in which nothing moved then skips the walk.
    bool selectEnableCurrent = false;
    // The places last copied into the records, while the list has kept the same records in
    // the same order since; a frame that reports them again has nothing to copy.
    std::vector<BallPosition> placedPositions;
    bool placedPositionsCurrent = false;
    int angleOffset = 0;

    GameStatus gameStatus = GameStatus::Ready;
    GameStatus gamePrevStatus = GameStatus::Ready;
    float timeLeft = 0.0f;
    float initTimeLeft = 0.0f;
    float timeAtStart = 0.0f;
    float startDelay = 0.0f;
    int totalPoints = 0;
    int comboCounts = 0;
    float comboTimer = 0.0f;
    bool feverMode = false;
    float feverPoints = 0.0f;
    float specialWeaponPoints = 0.0f;
    float specialWeaponScaleFactor = 1.0f;
    int coinsNumber = 0;
    int gameExtendCounts = 0;
    bool atLastBonus = false;
    float extendTimeOfItem = 0.0f;
};
