/*
 * Turns the figures it is handed into text, bars, scale and opacity on nodes that `create` looks
 * up once. The clock and the gauge remember the last value shown, so text changes and blinks start
 * only when that value changes. The score uses a target, raised as points arrive, and a step size;
 * `countScoreUp` moves the text towards the target and reads the current number back from the text
 * itself. `startAt` only stores figures, so it can run before `create`.
 */
#include "game/play/PlayHeadUpDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {
// The ring is kept under this tag in its box, so `create` reuses one that is already there instead
// of adding a second.
constexpr int kRingTag = 4;
constexpr float kAlertSeconds = 5;
}  // namespace

void PlayHeadUpDisplay::create(const Finder& find, int defaultTimeLeft) {
    timer_ = find("GameMainScene_timer");
    PlayText::set(timer_, std::to_string(defaultTimeLeft));
    headerWaves_ = find("Header_fever/Waves");
    footerWaves_ = find("Footer_fever/Waves");
    timeAlert_ = find("TimeAlert");
    // Hidden through opacity, not visibility, because `showClock` drives the blink by opacity
    // alone.
    if (timeAlert_) timeAlert_->setOpacity(0);
    if (Node* ringBox = find("GameMainScene_timerBGContainer")) {
        timerRing_ = ringBox->getChildByTag<ProgressTimer>(kRingTag);
        if (!timerRing_) {
            Sprite* ring = Sprite::createWithSpriteFrameName("GameMainScene_timerBG_progress.png");
            timerRing_ = ProgressTimer::create(ring ? ring : Sprite::create());
            timerRing_->setType(ProgressTimer::Type::Radial);
            ringBox->addChild(timerRing_, 1, kRingTag);
        }
        timerRing_->setPercentage(100);
    }

    totalPointsText_ = dynamic_cast<ui::TextBMFont*>(find("GameMainScene_totalPoints"));
    // Written through the node that was found, not the cast pointer, so the zero does not depend
    // on the cast succeeding.
    PlayText::set(find("GameMainScene_totalPoints"), "0");
    coinsCount_ = dynamic_cast<ui::Text*>(find("GameMainScene_coinsCount"));
    PlayText::set(find("GameMainScene_coinsCount"), "0");
    for (const char* counter :
         {"GameMainScene_totalPoints", "GameMainScene_coinsCount", "GameMainScene_timer"}) {
        PlayText::prepareDigits(find(counter));
    }

    chainGauge_ = dynamic_cast<ui::LoadingBar*>(
        find("GameMainScene_chainUI/GameMainScene_chainPtMeter_gauge"));
    if (chainGauge_) chainGauge_->setPercent(0);
    chainLight_ =
        dynamic_cast<Sprite*>(find("GameMainScene_chainUI/GameMainScene_chainPtMeter_light"));
    if (chainLight_) chainLight_->setVisible(false);
}

void PlayHeadUpDisplay::startAt(int seconds, int points) {
    displayedSeconds_ = seconds;
    displayedPointsTarget_ = points;
}

// Only the light can have an endless action, started by `showFeverIn`; the clock's bounce ends by
// itself after 0.6 seconds.
void PlayHeadUpDisplay::stop() {
    if (chainLight_) chainLight_->stopAllActions();
}

// ---- clock ----

bool PlayHeadUpDisplay::showClock(float left, float full, float dt) {
    if (timerRing_ && full > 0) timerRing_->setPercentage(left / full * 100);
    if (timeAlert_) {
        if (left < kAlertSeconds) {
            // The fraction falls from nearly 1 to 0 within each second, so the alert flares and
            // fades once a second: 4.75 seconds left gives 0.75 and an opacity of 191.
            const float fraction = left - std::floor(left);
            timeAlert_->setOpacity(static_cast<std::uint8_t>(fraction * 255));
        } else {
            timeAlert_->setOpacity(0);
        }
    }
    // The clock's pop once a second (ease-out to scale 1.0 while fading in over 0.3 s) is
    // stepped here rather than by new actions every second.
    if (timerPopElapsed_ < kTimerPopSeconds) {
        // Capped at 0.3 so that the last step has t at exactly 1 and leaves the text at full
        // opacity. Halfway, at 0.15 seconds, the opacity is 127.
        timerPopElapsed_ = std::min(kTimerPopSeconds, timerPopElapsed_ + dt);
        if (timer_) {
            const float t = timerPopElapsed_ / kTimerPopSeconds;
            timer_->setScale(1.3f + (1.0f - 1.3f) * easing::powerOut(t, 2.0f));
            timer_->setOpacity(static_cast<std::uint8_t>(255.0f * t));
        }
    }
    // Rounds down, so 59.9 seconds left shows 59. This comes after the pop's step, so a pop
    // started below first moves on the next call.
    const int seconds = static_cast<int>(std::floor(left));
    if (seconds == displayedSeconds_) return false;
    displayedSeconds_ = seconds;
    if (timer_) {
        PlayText::set(timer_, std::to_string(seconds));
        // A bounce from `showExtendedClock` may still be running and would fight the pop over the
        // scale.
        timer_->stopAllActions();
        timer_->setScale(1.3f);
        timer_->setOpacity(0);
        timerPopElapsed_ = 0;
    }
    return true;
}

void PlayHeadUpDisplay::showExtendedClock(float left, float atStart) {
    // Storing the new second here keeps the next `showClock` within that second from seeing a
    // change, which would stop the bounce started below.
    displayedSeconds_ = static_cast<int>(std::floor(left));
    PlayText::set(timer_, std::to_string(displayedSeconds_));
    if (timerRing_ && atStart > 0) timerRing_->setPercentage(left / atStart * 100);
    if (timer_) {
        timer_->runAction(
            Sequence::create(EaseQuadraticActionInOut::create(ScaleTo::create(0.3f, 1.7f)),
                             EaseQuadraticActionInOut::create(ScaleTo::create(0.3f, 1.0f))));
    }
}

void PlayHeadUpDisplay::hideTimeAlert() {
    if (timeAlert_) timeAlert_->setOpacity(0);
}

// ---- score and coins ----

void PlayHeadUpDisplay::aimScoreAt(int score) {
    // Sets the speed only; the target is raised separately. From 100 to 1300 the step is 20, which
    // takes 60 calls. A gap of 50 divides to 0, and a lower score gives a negative step, so the
    // step is held at 1 or more.
    const int shown = static_cast<int>(PlayText::parseNumber(PlayText::get(totalPointsText_)));
    pointsCountUpStep_ = std::max(1, (score - shown) / 60);
}

void PlayHeadUpDisplay::raiseScoreTarget(int points) {
    // Pop-ups may land out of order: after 500, a late 300 leaves the target at 500.
    displayedPointsTarget_ = std::max(displayedPointsTarget_, points);
}

void PlayHeadUpDisplay::countScoreUp() {
    if (!totalPointsText_) return;
    const long long shown = PlayText::parseNumber(totalPointsText_->getString());
    if (shown < displayedPointsTarget_) {
        // Stops on the target instead of passing it: 95 shown with a step of 20 and a target of
        // 100 gives 100.
        const long long next =
            std::min<long long>(displayedPointsTarget_, shown + pointsCountUpStep_);
        totalPointsText_->setString(PlayText::withCommas(next));
    }
}

void PlayHeadUpDisplay::addLandedCoin() {
    if (!coinsCount_) return;
    const long long n = PlayText::parseNumber(PlayText::get(coinsCount_));
    PlayText::set(coinsCount_, PlayText::withCommas(n + 1));
}

// ---- fever gauge ----

void PlayHeadUpDisplay::showFeverGauge(float percent, bool feverShown) {
    if (chainGauge_) chainGauge_->setPercent(percent);
    if (feverShown) {
        // A full gauge puts the waves at x 0, 75 percent at -200 and an empty one at -800, so they
        // slide left as fever drains.
        const float x = (100.0f - percent) * 0.01f * -800.0f;
        if (headerWaves_) headerWaves_->setPositionX(x);
        if (footerWaves_) footerWaves_->setPositionX(x);
    }
    // The bar and waves are set on each call, but the blink below needs a changed percent. Without
    // this return, repeated calls with the same value would keep restarting it.
    if (percent == shownFeverPercent_) return;
    shownFeverPercent_ = percent;
    // A gauge that drops to 0 does not blink.
    if (!feverShown && percent > 0 && chainLight_) {
        chainLight_->stopAllActions();
        chainLight_->setOpacity(0);
        chainLight_->setVisible(true);
        // Three blinks of 0.2 seconds each. The last ends at opacity 0, so the light is unseen
        // although it stays visible as a node.
        chainLight_->runAction(
            Repeat::create(Sequence::create(EaseCubicActionInOut::create(FadeTo::create(0.1f, 255)),
                                            EaseCubicActionInOut::create(FadeTo::create(0.1f, 0))),
                           3));
    }
}

void PlayHeadUpDisplay::showFeverIn() {
    if (chainLight_) {
        chainLight_->stopAllActions();
        chainLight_->setSpriteFrame("GameMainScene_chainPtMeterLight_in.png");
        chainLight_->setOpacity(128);
        chainLight_->setVisible(true);
        // Pulses between 128 and 255 until `showFeverOut` or `stop` ends it. The opacity set above
        // equals the loop's low point, so the first pulse starts without a jump.
        chainLight_->runAction(RepeatForever::create(
            Sequence::create(EaseCubicActionInOut::create(FadeTo::create(0.5f, 255)),
                             EaseCubicActionInOut::create(FadeTo::create(0.5f, 128)))));
    }
    if (chainGauge_)
        chainGauge_->loadTexture("GameMainScene_chainPtMeter_in.png", ui::TextureResType::Plist);
}

void PlayHeadUpDisplay::showFeverOut(float percent) {
    if (chainLight_) {
        chainLight_->setSpriteFrame("GameMainScene_chainPtMeterLight_out.png");
        chainLight_->stopAllActions();
        // The light stays hidden until a gauge change outside fever, or the next fever, shows it
        // again.
        chainLight_->setVisible(false);
    }
    if (chainGauge_) {
        chainGauge_->loadTexture("GameMainScene_chainPtMeter_out.png", ui::TextureResType::Plist);
        chainGauge_->setPercent(percent);
    }
}
