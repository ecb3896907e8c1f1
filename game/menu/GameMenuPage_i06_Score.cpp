/*
 * Puts a finished play's numbers on their labels, animates the bees and leads on to another page.
 * GameMenuScene::createUI creates the page and, when the menu was entered with the Score page and
 * SceneType::Main, calls setScore before switchPages shows it; otherwise the labels keep the
 * layout's texts. The bees are started once, at creation, while the page is still hidden.
 */
#include "game/menu/GameMenuPage_i06_Score.h"

#include <string>

#include "engine/actions/Actions.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/menu/GameMenuScene.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {
// The full-width plus sign in front of the experience and coins earned.
constexpr const char* kPlus = "＋";
}  // namespace

GameMenuPage_i06_Score* GameMenuPage_i06_Score::createWithMenuScene(GameMenuScene* owner) {
    return createAutoreleased<GameMenuPage_i06_Score>(owner);
}

void GameMenuPage_i06_Score::createUI() {
    if (!loadLayout("GameMenuPage_i06_Score")) return;
    bindButton("Window/GameMenuScene_configButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_configButton(s, t); });
    bindButton("Window/GameMenuScene_lifePointsPlusButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_lifePointsPlusButton(s, t); });
    bindButton("BottomButtonSet/GameMenuScene_retryButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_retryButton(s, t); });
    bindButton("BottomButtonSet/GameMenuScene_closeButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    // The scene creates its pages together, so this one stays hidden until switchPages brings it
    // in.
    setVisible(false);
    startBees();
}

void GameMenuPage_i06_Score::startBees() {
    Node* holders = find("Window/GameMenuScene_window_BG/BeesContainer");
    if (!holders) return;
    int i = 0;
    for (Node* holder : holders->getChildren()) {
        // An empty holder still counts, so the bees after it keep their delays.
        if (holder->getChildren().empty()) {
            ++i;
            continue;
        }
        Node* bee = holder->getChildren().front();
        // Hidden until its own delay is over: with a stagger of 0.4 the bee at index 3 appears
        // after 1.2 seconds.
        bee->setVisible(false);
        BezierConfig left;
        // The points are offsets from where the bee is: one curve moves it 50 to the left, the
        // other 50 back, so a round of 4 seconds ends where it began and repeating it causes no
        // drift.
        left.endPosition = {-50, 0};
        left.controlPoint_1 = {-12.5f, 12.5f};
        left.controlPoint_2 = {-37.5f, -12.5f};
        BezierConfig back;
        back.endPosition = {50, 0};
        back.controlPoint_1 = {25, 12.5f};
        back.controlPoint_2 = {37.5f, -12.5f};
        bee->runAction(Sequence::create(
            DelayTime::create(kBeeStagger * static_cast<float>(i)), Show::create(),
            RepeatForever::create(Sequence::create(BezierBy::create(kBeeHalfFlight, left),
                                                   BezierBy::create(kBeeHalfFlight, back)))));
        ++i;
    }
}

void GameMenuPage_i06_Score::setScore(const GameScoreData& record) {
    // Names are looked up below Window, so the layout must have been loaded by createUI before the
    // score is set.
    auto set = [this](const char* name, const std::string& text) {
        PlayText::set(find(std::string("Window/") + name), text);
    };
    set("GameMenuScene_finalScore", PlayText::withCommas(record.getFinalScore()));
    set("GameMenuScene_levelBonusPercent", PlayText::withCommas(record.getLevelBonusPercent()));
    set("GameMenuScene_levelBonusScore", PlayText::withCommas(record.getLevelBonusScore()));
    set("GameMenuScene_itemBonusPercent", PlayText::withCommas(record.getItemBonusPercent()));
    set("GameMenuScene_itemBonusScore", PlayText::withCommas(record.getItemBonusScore()));
    set("GameMenuScene_experiencePoints",
        PlayText::prefixed(kPlus, PlayText::withCommas(record.getExperiencePoints())));
    set("GameMenuScene_coinsNumber",
        PlayText::prefixed(kPlus, PlayText::withCommas(record.getGameCoinsNumber())));
    set("GameMenuScene_highScoreInThisWeek", PlayText::withCommas(record.getHighScoreInThisWeek()));
    set("GameMenuScene_highScoreInThePast", PlayText::withCommas(record.getHighScoreInThePast()));
}

void GameMenuPage_i06_Score::touchEvent_retryButton(Ref*, ui::TouchEventType type) {
    // Playing again goes through the item page, so that items can be picked and its start button
    // asks for the life point.
    if (isTouchEnded(type) && menuScene)
        menuScene->switchPages(GameScene_Base::MenuPageType::ItemSelect);
}

void GameMenuPage_i06_Score::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    // Arriving at the ranking this way also lets the scene open the information dialog or look for
    // last week's result.
    if (isTouchEnded(type) && menuScene)
        menuScene->switchPages(GameScene_Base::MenuPageType::Ranking);
}
