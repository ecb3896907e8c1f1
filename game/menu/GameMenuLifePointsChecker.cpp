/*
 * Runs the life points from two values in the settings store, the count and the threshold date
 * from which the next recovery is timed. setLifePointsUIs() comes first: it hands over the nodes
 * to draw on, credits the time spent away and starts the timer if points are missing. From then on
 * update() adds recovered points and writes the countdown. Spending takes another path:
 * useLifePoint() sends a request, and only its reply lowers the stored count, restarts the timer
 * if needed and plays the animation.
 */
#include "game/menu/GameMenuLifePointsChecker.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "game/app/GameConfig.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Sound.h"
#include "game/app/UserDataKeys.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

constexpr int kInterval = GameConfig::Default::lifePointsIntervalTime;

// Cut to whole seconds in 32 bits, because the threshold date is stored as an integer setting.
std::int32_t nowSeconds() {
    return static_cast<std::int32_t>(Clock::instance().nowSeconds());
}

SettingsStore& store() {
    return SettingsStore::getInstance();
}

// Each request copies its body when sent; the helper deletes itself after the reply.
void sendHeart(const std::string& userId, int change, int countAfter, const std::string& reason,
               std::function<void()> handler) {
    const std::string body = RequestBodies::heart(userId, change, countAfter, reason);
    auto* request = new HttpClientHelper(HttpClientHelper::Type::Post, "");
    request->setUrl(Urls::HEART);
    request->setPostData(body.c_str());
    // Calling an empty std::function throws, so without a handler no callback is set. The reply's
    // document is not passed on; the handler only learns that the reply came.
    if (handler) {
        request->setCallback([handler = std::move(handler)](rapidjson::Document&) { handler(); });
    }
    request->send();
}

}  // namespace

GameMenuLifePointsChecker* GameMenuLifePointsChecker::create() {
    return createAutoreleased<GameMenuLifePointsChecker>();
}

bool GameMenuLifePointsChecker::init() {
    setName("GameMenuLifePointsChecker");
    return true;
}

void GameMenuLifePointsChecker::setLifePointsUIs(Node* rankingPanel, Node* rankingTime,
                                                 Node* itemPanel, Node* itemTime, Node* scorePanel,
                                                 Node* scoreTime) {
    panels_[0] = rankingPanel;
    times_[0] = rankingTime;
    panels_[1] = itemPanel;
    times_[1] = itemTime;
    panels_[2] = scorePanel;
    times_[2] = scoreTime;
    for (Node* t : times_) PlayText::prepareDigits(t);

    int count = store().getIntegerForKey(UserDataKeys::LIFE_POINTS);
    // Below full, points may have come back while the menu was closed. The new count and threshold
    // are saved together, so the same time is not credited again at the next opening.
    if (count <= 4) {
        const auto caught = LifePointsRecovery::catchUp(
            count, store().getIntegerForKey(UserDataKeys::LIFE_POINTS_TIMER_THRESHOLD_DATE),
            nowSeconds(), kInterval);
        count = caught.count;
        store().setIntegerForKey(UserDataKeys::LIFE_POINTS_TIMER_THRESHOLD_DATE, caught.threshold);
        store().setIntegerForKey(UserDataKeys::LIFE_POINTS, count);
        store().flush();
    }
    setLifePointsInit(count);
    // Tested again because catching up may have filled the count. The threshold is read back from
    // the store, where the catch-up has just put it.
    if (count <= 4)
        startTimer(store().getIntegerForKey(UserDataKeys::LIFE_POINTS_TIMER_THRESHOLD_DATE));
}

void GameMenuLifePointsChecker::setLifePointsInit(int count) {
    if (count > 4) stopTimer();
    // A count of 3 shows icons 0 to 2 and hides 3 and 4; a count of 7 is cut to 5 and shows them
    // all, leaving the surplus to the text.
    const int shown = std::min(count, kIconsPerPanel);
    for (int i = 0; i < kIconsPerPanel; ++i) showIcon(i, i < shown);
    char text[16];
    LifePointsRecovery::formatSurplus(count, text);
    setAllTimes(text);
    // The labels no longer hold a countdown, so the last one drawn is forgotten; otherwise
    // update() could take an unchanged remaining time as already shown.
    shownRemaining_ = -1;
}

// Redraws from the stored count. A count above 4 also stops the timer, but a lower one does not
// start it.
void GameMenuLifePointsChecker::updateDisplay() {
    setLifePointsInit(store().getIntegerForKey(UserDataKeys::LIFE_POINTS));
}

void GameMenuLifePointsChecker::startTimer(int base) {
    timer_.start(base, kInterval);
    shownRemaining_ = -1;
    // startTimer() may be called while the timer runs, to give it a new base; the flag keeps the
    // update from being scheduled twice.
    if (!timerRunning_) scheduleUpdate();
    timerRunning_ = true;
}

void GameMenuLifePointsChecker::stopTimer() {
    if (timerRunning_) unscheduleUpdate();
    timerRunning_ = false;
}

void GameMenuLifePointsChecker::update(float) {
    if (!timerRunning_) return;
    const LifePointsRecovery::Timer::Step step = timer_.step(nowSeconds());
    // The timer took a new base without earning a point, so only the threshold needs saving.
    if (step.restarted && !step.recovered) {
        store().setIntegerForKey(UserDataKeys::LIFE_POINTS_TIMER_THRESHOLD_DATE, step.threshold);
        store().flush();
    }
    // The count and its new threshold go into the store before one flush; with the old threshold
    // left there, the next catch-up would count this interval again.
    if (step.recovered) {
        const int c = store().getIntegerForKey(UserDataKeys::LIFE_POINTS);
        store().setIntegerForKey(UserDataKeys::LIFE_POINTS, c + 1);
        store().setIntegerForKey(UserDataKeys::LIFE_POINTS_TIMER_THRESHOLD_DATE, step.threshold);
        store().flush();
        // The count before the gain is also the index of the icon to light: going from 2 to 3
        // points shows icon 2, the third.
        if (c >= 0 && c < kIconsPerPanel) showIcon(c, true);
        // Once full there is nothing to count down to, and the return keeps the countdown below
        // from overwriting the text set here.
        if (c + 1 >= LifePointsRecovery::kFullCount) {
            stopTimer();
            char text[16];
            LifePointsRecovery::formatSurplus(LifePointsRecovery::kFullCount, text);
            setAllTimes(text);
            return;
        }
    }
    // The labels change once a second; the frames between leave them alone.
    if (step.remaining == shownRemaining_) return;
    shownRemaining_ = step.remaining;
    char text[16];
    LifePointsRecovery::formatCountdown(step.remaining, text);
    setAllTimes(text);
}

void GameMenuLifePointsChecker::setAllTimes(const char* text) {
    for (Node* t : times_) {
        if (t) PlayText::set(t, text);
    }
}

// Icons are found by their position among the panel's children, so the layout must keep them first
// and in order. Absent panels and panels with fewer children are skipped.
void GameMenuLifePointsChecker::showIcon(int index, bool shown) {
    for (Node* panel : panels_) {
        if (!panel || index >= static_cast<int>(panel->getChildrenCount())) continue;
        panel->getChildren()[static_cast<std::size_t>(index)]->setVisible(shown);
    }
}

void GameMenuLifePointsChecker::useLifePoint(std::function<void()> onSpent,
                                             std::function<void()> onEmpty) {
    const int c = store().getIntegerForKey(UserDataKeys::LIFE_POINTS);
    if (c <= 0) {
        if (onEmpty) onEmpty();
        return;
    }
    // The checker lives as long as the menu scene; the reply is held off it until then.
    RefPtr<GameMenuLifePointsChecker> self(this);
    // Nothing is stored yet. With 3 points the request carries a change of -1 and a count of 2,
    // and onLifePointSpent() stores that 2 when the reply arrives.
    sendHeart(store().getStringForKey(UserDataKeys::USER_ID), -1, c - 1, "gameStart",
              [self, c, onSpent = std::move(onSpent)] { self->onLifePointSpent(c - 1, onSpent); });
}

void GameMenuLifePointsChecker::onLifePointSpent(int countAfter,
                                                 const std::function<void()>& onSpent) {
    store().setIntegerForKey(UserDataKeys::LIFE_POINTS, countAfter);
    // Only the step from full to one below full opens a new interval. Further down one is already
    // under way, and restarting it would lose the time waited so far; above full nothing has to
    // recover.
    if (countAfter == LifePointsRecovery::kFullCount - 1) {
        const std::int32_t now = nowSeconds();
        store().setIntegerForKey(UserDataKeys::LIFE_POINTS_TIMER_THRESHOLD_DATE, now);
        startTimer(now);
    }
    // Saved before onSpent runs, so the handler already finds the lower count in the store.
    store().flush();
    if (onSpent) onSpent();
    runSpendingAnimation(countAfter);
}

void GameMenuLifePointsChecker::runSpendingAnimation(int countAfter) {
    // The guard lies just below the highest possible depth and takes all touches, so nothing else
    // in the scene can be pressed while the icon flies. Nothing here removes it.
    if (Node* scene = getParent()) {
        Layer* guard = Layer::create();
        guard->setName("GameMenuLifePointsChecker_swallow");
        scene->addChild(guard, kSwallowLayerZ);
        SceneSwitch::swallowAllTouches(guard);
    }
    // The count left is the index of the icon just spent: from 3 to 2 it is icon 2. With a
    // surplus, say from 7 to 6, the clamp picks the last icon, 4.
    const int k = std::clamp(countAfter, 0, kIconsPerPanel - 1);
    if (Node* panel = panels_[1]; panel && k < static_cast<int>(panel->getChildrenCount())) {
        Node* icon = panel->getChildren()[static_cast<std::size_t>(k)];
        icon->stopAllActions();
        // On the item select page the icon flies for 0.5 seconds, spinning once and doubling in
        // size, shrinks back in 0.2, then swells and fades for 1.5, which makes 2.2 seconds in
        // all. The sound sits inside the last Spawn so that it starts with the swelling, not after
        // it.
        icon->runAction(Sequence::create(
            Spawn::create(EaseSineOut::create(MoveTo::create(0.5f, Vec2{128, -320})),
                          RotateBy::create(0.5f, 360.0f),
                          EaseSineOut::create(ScaleTo::create(0.5f, 2.0f))),
            EaseCubicActionOut::create(ScaleTo::create(0.2f, 1.0f)),
            Spawn::create(EaseCubicActionOut::create(ScaleTo::create(1.5f, 5.0f)),
                          EaseCubicActionOut::create(FadeTo::create(1.5f, 0)), CallFunc::create([] {
                              AudioSystem::getInstance().playEffect(
                                  std::string(Sound::se_03_useFlower) + Sound::extension, false,
                                  1.0f, 0.0f, 1.0f);
                          }))));
    }
    // The ranking and score pages just hide the same icon, without animation.
    for (int page : {0, 2}) {
        Node* panel = panels_[page];
        if (panel && k < static_cast<int>(panel->getChildrenCount()))
            panel->getChildren()[static_cast<std::size_t>(k)]->setVisible(false);
    }
}

// Only reports to the server: the stored count and the display stay as they are, so the caller has
// to update them.
void GameMenuLifePointsChecker::sendLifeChangeRequest(const std::string& userId, int change,
                                                      int countAfter, const std::string& reason) {
    sendHeart(userId, change, countAfter, reason, nullptr);
}

void GameMenuLifePointsChecker::sendLifeChangeRequestAndCallBack(const std::string& userId,
                                                                 int change, int countAfter,
                                                                 const std::string& reason,
                                                                 std::function<void()> handler) {
    sendHeart(userId, change, countAfter, reason, std::move(handler));
}
