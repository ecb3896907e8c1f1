// The script of one play: time bonus and READY, GO, the clock, the hole, fever, the special
// weapon, time up with its one continue, the last bonus, and pausing.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/Sound.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"
#include "game/play/GameMainUserController.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

// The tag lets stopShake end the shake without stopping other actions on the button.
constexpr int kShakeTag = 7301;

}  // namespace

void GameMainScene::presetDialogs() {
    if (routes_.presetDialogs) routes_.presetDialogs(*this);
}

// With no menu route, or when the route returns no scene, the play simply stays on screen.
void GameMainScene::gotoGameMenuScene(MenuPageType pageType) {
    if (!routes_.menu) return;
    if (engine::Scene* menu = routes_.menu(SceneType::Main, pageType, nullptr)) gotoNextScene(menu);
}

// ---- start ----

void GameMainScene::startGame() {
    // A loading screen that leaves quickly (or is missing) must not start the play before
    // the jar and its balls exist.
    if (!uiBuilt_) {
        // Records that a start was asked for, so the request is not lost while the layout is still
        // being built.
        startPending_ = true;
        return;
    }
    startPending_ = false;
    CustomPhysicsSprite::GM = 0.1f;
    isUpdateSuspended = false;
    checkExtendTime();
    scheduleUpdate();
    // The score counter runs as a separate keyed callback beside the update hook.
    schedule([this](float dt) { updateTotalPoints(dt); }, "GameMainScene_totalPoints");
}

// Opens a play, both at the start and after a continue: it shows the time-bonus item if the model
// grants one and then begins the countdown. isPlaying is still false during this intro, so
// checkTime leaves the clock alone until createCountDown.
void GameMainScene::checkExtendTime() {
    if (Node* f = find("GameMainScene_blackFilter_ready")) f->setVisible(true);
    const int e = getModel().getExtendTimeOfItem();
    Node* item = find("GameMainScene_effectsContainer/AddTime_item");
    // With no bonus or no node to show it on, the countdown starts at once; otherwise nothing
    // would ever call it.
    if (e < 1 || !item) {
        createCountDown();
        return;
    }
    PlayText::set(item->getChildByName("Text"), PlayText::prefixed("+", std::to_string(e)));
    if (auto* type = item->getChildByName<Sprite>("Type")) {
        // The picture depends on whether the play has been continued yet.
        type->setSpriteFrame(getModel().getGameExtendCounts() == 0
                                 ? "GameMainScene_logo_addTimeParts3.png"
                                 : "GameMainScene_logo_addTimeParts4.png");
    }
    // The resting place is kept because the item starts 200 below it and ends up near the clock.
    // The Place step at the end puts it back, so the intro after a continue starts from the same
    // spot.
    const Vec2 home = item->getPosition();
    item->stopAllActions();
    item->setPosition(home + Vec2{0, -200});
    item->setVisible(true);
    item->setOpacity(0);
    item->setScale(1.0f);
    // The item reaches the clock after 0.5 + 0.6 + 0.5 + 0.7 = 2.3 s, when the clock text is
    // updated. The countdown follows 1.3 s later, after the fade and a pause.
    item->runAction(Sequence::create(
        DelayTime::create(0.5f),
        Spawn::create(EaseBackOut::create(MoveBy::create(0.6f, Vec2{0, 200})),
                      FadeTo::create(0.6f, 255)),
        DelayTime::create(0.5f),
        Spawn::create(EaseCubicActionInOut::create(MoveTo::create(0.7f, Vec2{130, 800})),
                      ScaleTo::create(0.7f, 0.9f)),
        CallFunc::create([this] {
            GameMainModel& m = getModel();
            // Storing the seconds as well as showing them keeps checkTime from seeing a change and
            // popping the clock again for the same value.
            displayedSeconds = static_cast<int>(std::floor(m.getTimeLeft()));
            Node* timer = find("GameMainScene_timer");
            PlayText::set(timer, std::to_string(displayedSeconds));
            // The check keeps a zero start time out of the division.
            if (timerRing && m.getTimeAtStart() > 0)
                timerRing->setPercentage(m.getTimeLeft() / m.getTimeAtStart() * 100);
            if (timer) {
                timer->runAction(Sequence::create(
                    EaseQuadraticActionInOut::create(ScaleTo::create(0.3f, 1.7f)),
                    EaseQuadraticActionInOut::create(ScaleTo::create(0.3f, 1.0f))));
            }
        }),
        FadeTo::create(0.3f, 0), Hide::create(), Place::create(home), DelayTime::create(1.0f),
        CallFunc::create([this] { createCountDown(); })));
}

// From here on checkTime runs. READY is display only: GO comes when the model leaves its Ready
// status, so a layout without the logo does not hold up the play.
void GameMainScene::createCountDown() {
    isPlaying = true;
    animation_READY();
}

void GameMainScene::animation_READY() {
    Node* ready = find("LogoContainer_READY");
    if (!ready) return;
    ready->setVisible(true);
    int i = 0;
    for (Node* letter : ready->getChildren()) {
        letter->stopAllActions();
        letter->setOpacity(128);
        letter->setScale(0);
        // Each letter starts 150 low, rises 200 and settles back 50, which sums to zero. The moves
        // are relative, so they must run to their end for the letter to return to its place.
        letter->setPositionY(letter->getPositionY() - 150);
        letter->runAction(Sequence::create(
            DelayTime::create(i * 0.08f),
            Spawn::create(
                Sequence::create(EaseSineOut::create(MoveBy::create(0.2f, Vec2{0, 200})),
                                 EaseSineIn::create(MoveBy::create(0.1f, Vec2{0, -50}))),
                Sequence::create(EaseQuarticActionOut::create(ScaleTo::create(0.2f, 1.5f)),
                                 EaseQuarticActionIn::create(ScaleTo::create(0.1f, 1.0f))),
                FadeTo::create(0.3f, 255))));
        ++i;
    }
}

// Called by checkTime when the model goes from Ready to Playing. Touches are accepted from this
// moment, not during READY.
void GameMainScene::openCountDown() {
    if (Node* f = find("GameMainScene_blackFilter_ready")) f->setVisible(false);
    animation_GO();
    addEventListenerAtBallsArea();
}

void GameMainScene::animation_GO() {
    if (Node* ready = find("LogoContainer_READY")) ready->setVisible(false);
    Node* go = find("LogoContainer_GO");
    if (!go) return;
    go->setVisible(true);
    if (go->getChildren().empty()) return;
    // Just the first child is animated; when it has grown and faded out, the whole container is
    // hidden.
    Node* letter = go->getChildren().front();
    letter->stopAllActions();
    letter->setOpacity(255);
    letter->setScale(1.0f);
    letter->runAction(
        Sequence::create(Spawn::create(EaseCubicActionIn::create(ScaleTo::create(0.5f, 3.0f)),
                                       FadeTo::create(0.5f, 0)),
                         CallFunc::create([go] { go->setVisible(false); })));
}

void GameMainScene::addEventListenerAtBallsArea() {
    // One listener at a time: a second call while attached does nothing. The effects container is
    // needed because the listener takes its priority from that node.
    if (touchListener || !effectsContainer) return;
    touchListener = EventListenerTouchOneByOne::create();
    // The member is a raw pointer, so the scene holds its own reference until
    // removeEventListenerAtBallsArea releases it.
    touchListener->retain();
    // The callbacks share ownership of the controller, so it lives as long as the listener can
    // call it. The scene itself is captured as a plain pointer.
    std::shared_ptr<GameMainUserController> c = controller;
    touchListener->onTouchBegan = [c, this](Touch* t, Event* e) {
        return c->touchBegan(t, e, this);
    };
    touchListener->onTouchMoved = [c, this](Touch* t, Event* e) { c->touchMoved(t, e, this); };
    touchListener->onTouchEnded = [c, this](Touch* t, Event* e) { c->touchEnded(t, e, this); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(
        touchListener, effectsContainer);
}

// Does nothing when no listener is attached, so the weapon, the continue offer and timeUp can each
// call it without knowing whether another already did.
void GameMainScene::removeEventListenerAtBallsArea() {
    if (!touchListener) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    touchListener->release();
    // Clearing the pointer is what allows a later attach, for example after the weapon freeze.
    touchListener = nullptr;
}

// ---- the clock ----

void GameMainScene::checkTime() {
    if (!isPlaying || isTimeUp) return;
    GameMainModel& m = getModel();
    const auto status = m.getGameStatus();
    // The previous status separates the opening from a return to Playing after fever. shownStatus_
    // makes it happen once, however many frames the statuses stay the same; gameExtend sets it
    // back so that a continued play gets its GO too.
    if (status == GameMainModel::GameStatus::Playing &&
        m.getGamePrevStatus() == GameMainModel::GameStatus::Ready &&
        shownStatus_ == GameMainModel::GameStatus::Ready) {
        shownStatus_ = GameMainModel::GameStatus::Playing;
        openCountDown();
    }
    if (status == GameMainModel::GameStatus::TimeUp) {
        // Raised before anything else, so that the following frames leave at the top and the
        // time-up steps do not run twice.
        isTimeUp = true;
        if (timeAlert) timeAlert->setOpacity(0);
        // A play that has already been continued ends here; otherwise the continue is offered
        // first.
        if (m.getGameExtendCounts() > 0)
            timeUp();
        else
            gameConfirmContinue();
        return;
    }
    const float left = m.getTimeLeft();
    if (timerRing && m.getInitTimeLeft() > 0)
        timerRing->setPercentage(left / m.getInitTimeLeft() * 100);
    if (timeAlert) {
        if (left < 5) {
            // In the last five seconds the warning follows the fractional part of the time: it
            // jumps to nearly full at each new second and fades out. At 4.75 s left the opacity is
            // 191, at 4.1 s about 25.
            const float fraction = left - std::floor(left);
            timeAlert->setOpacity(static_cast<std::uint8_t>(fraction * 255));
        } else {
            timeAlert->setOpacity(0);
        }
    }
    // The clock's pop once a second (ease-out to scale 1.0 while fading in over 0.3 s) is
    // stepped here rather than by new actions every second.
    if (timerPopElapsed_ < kTimerPopSeconds) {
        // The cap makes the last step land exactly on 0.3 s, so the clock ends at scale 1.0 and
        // full opacity whatever the frame time was.
        timerPopElapsed_ =
            std::min(kTimerPopSeconds, timerPopElapsed_ + Director::getInstance()->getDeltaTime());
        if (Node* timer = timerNode) {
            const float t = timerPopElapsed_ / kTimerPopSeconds;
            timer->setScale(1.3f + (1.0f - 1.3f) * easing::powerOut(t, 2.0f));
            timer->setOpacity(static_cast<std::uint8_t>(255.0f * t));
        }
    }
    const int seconds = static_cast<int>(std::floor(left));
    // Tests for any difference, not just a drop, so added time updates the text as well.
    if (seconds != displayedSeconds) {
        displayedSeconds = seconds;
        if (Node* timer = timerNode) {
            PlayText::set(timer, std::to_string(seconds));
            timer->stopAllActions();
            timer->setScale(1.3f);
            timer->setOpacity(0);
            // Restarts the pop. The stepping block stands above this one, so the new number stays
            // invisible at scale 1.3 until the next call.
            timerPopElapsed_ = 0;
        }
        // Sounds when the shown value changes to 30. If added time lifts the clock above 30 again,
        // a second passing sounds again and is counted too.
        if (seconds == 30) {
            ++alert30Plays_;
            playEffect(Sound::se_06_alert30sec);
        }
    }
}

// ---- the hole ----

void GameMainScene::checkCenter() {
    const bool selected = getModel().isCenterSelected();
    if (selected == isCenterShown) return;
    isCenterShown = selected;
    const char* picture =
        selected ? "GameMainScene_dust_selected.png" : "GameMainScene_dust_normal.png";
    // The layout may supply the hole as a sprite or as an image widget, and the two take a new
    // picture through different calls.
    if (auto* s = dynamic_cast<Sprite*>(dust)) {
        s->setSpriteFrame(picture);
    } else if (auto* image = dynamic_cast<ui::ImageView*>(dust)) {
        image->loadTexture(picture, ui::TextureResType::Plist);
    }
    if (selected) animationDustBlur();
}

void GameMainScene::animationDustBlur() {
    if (!dustBlur) return;
    // Ending a blur still in progress and resetting scale and opacity lets a quick reselection
    // play from the beginning.
    dustBlur->stopAllActions();
    dustBlur->setScale(1.0f);
    dustBlur->setOpacity(255);
    dustBlur->setVisible(true);
    dustBlur->runAction(
        Sequence::create(Spawn::create(EaseCubicActionOut::create(ScaleTo::create(0.5f, 1.3f)),
                                       EaseCubicActionOut::create(FadeTo::create(0.5f, 0))),
                         Hide::create()));
}

// ---- fever ----

void GameMainScene::checkChainPoints() {
    const auto status = getModel().getGameStatus();
    if (!isFeverShown && status == GameMainModel::GameStatus::FeverIn) setBonusModeIn();
    if (isFeverShown && status == GameMainModel::GameStatus::FeverOut) setBonusModeOut();
    setChainUI();
}

void GameMainScene::setBonusModeIn() {
    AudioSystem::getInstance().stopBackgroundMusic();
    AudioSystem::getInstance().playBackgroundMusic(
        std::string(Sound::bgm_04_feverTime) + Sound::extension, true);
    isFeverShown = true;
    if (Node* n = find("GameMainScene_BGEffectsContainer")) n->setVisible(true);
    if (bg) bg->setColor(Color3B{128, 128, 128});
    // The arriving bar is shifted away by inFrom and moved back by the same amount, so it ends
    // where it stood. The leaving bar is moved by outBy and hidden there; setBonusModeOut has to
    // undo that shift.
    auto slide = [](Node* in, Node* out, float inFrom, float outBy) {
        if (in) {
            in->stopAllActions();
            in->setPositionY(in->getPositionY() + inFrom);
            in->setVisible(true);
            in->runAction(EaseBackOut::create(MoveBy::create(0.4f, Vec2{0, -inFrom})));
        }
        if (out) {
            out->stopAllActions();
            out->runAction(Sequence::create(
                EaseSineOut::create(MoveBy::create(0.4f, Vec2{0, outBy})), Hide::create()));
        }
    };
    // The fever header drops in from 300 above while the normal one leaves upwards; the footer
    // does the same from below.
    slide(find("Header_fever"), find("Header_normal"), 300, 320);
    slide(find("Footer_fever"), find("Footer_normal"), -300, -300);
    if (Node* waves = find("Footer_fever/Waves/Container")) {
        for (Node* child : waves->getChildren()) {
            // A random wait in steps of 0.1 s keeps the waves from bobbing in unison. Each bob
            // moves 15 up, 30 down and 15 up, returning to its start every 2 s.
            const int r = engine::RandomSource::instance().uniformInt(0, 6);
            child->stopAllActions();
            child->runAction(
                Sequence::create(DelayTime::create(r * 0.1f),
                                 RepeatForever::create(Sequence::create(
                                     EaseSineOut::create(MoveBy::create(0.5f, Vec2{0, 15})),
                                     EaseSineInOut::create(MoveBy::create(1.0f, Vec2{0, -30})),
                                     EaseSineIn::create(MoveBy::create(0.5f, Vec2{0, 15}))))));
        }
    }
    if (chainLight) {
        // Ends any blink left by setChainUI, which would otherwise fight this pulse over the
        // opacity.
        chainLight->stopAllActions();
        chainLight->setSpriteFrame("GameMainScene_chainPtMeterLight_in.png");
        chainLight->setOpacity(128);
        chainLight->setVisible(true);
        chainLight->runAction(RepeatForever::create(
            Sequence::create(EaseCubicActionInOut::create(FadeTo::create(0.5f, 255)),
                             EaseCubicActionInOut::create(FadeTo::create(0.5f, 128)))));
    }
    if (chainGauge)
        chainGauge->loadTexture("GameMainScene_chainPtMeter_in.png", ui::TextureResType::Plist);
    if (Node* add = find("GameMainScene_effectsContainer/AddTime_fever")) {
        add->stopAllActions();
        // The label starts 100 low, rises to its place, holds for 1 s and leaves 100 higher; Place
        // then returns it for the next fever.
        const Vec2 home = add->getPosition();
        add->setPosition(home + Vec2{0, -100});
        add->setOpacity(0);
        add->setVisible(true);
        add->runAction(
            Sequence::create(Spawn::create(EaseSineOut::create(MoveBy::create(0.3f, Vec2{0, 100})),
                                           FadeTo::create(0.3f, 255)),
                             DelayTime::create(1.0f),
                             Spawn::create(EaseSineIn::create(MoveBy::create(0.3f, Vec2{0, 100})),
                                           FadeTo::create(0.3f, 0)),
                             Hide::create(), Place::create(home)));
    }
}

// Undoes setBonusModeIn. It is called when the model leaves fever and also by timeUp, so that a
// play ending in fever goes on with the normal look and music.
void GameMainScene::setBonusModeOut() {
    AudioSystem::getInstance().stopBackgroundMusic();
    AudioSystem::getInstance().playBackgroundMusic(
        std::string(Sound::bgm_03_gamePlaying) + Sound::extension, true);
    isFeverShown = false;
    if (bg) bg->setColor(Color3B::white());
    auto slideBack = [](Node* fever, Node* normal, float by, float normalBy) {
        if (fever) {
            fever->stopAllActions();
            // Once hidden, the fever bar is moved back by the same distance in no time.
            // setBonusModeIn offsets from the current position, so without this step the bar would
            // drift further with every fever.
            fever->runAction(Sequence::create(EaseBackIn::create(MoveBy::create(0.4f, Vec2{0, by})),
                                              Hide::create(), MoveBy::create(0, Vec2{0, -by})));
        }
        if (normal) {
            normal->stopAllActions();
            normal->setVisible(true);
            normal->runAction(EaseSineOut::create(MoveBy::create(0.4f, Vec2{0, normalBy})));
        }
    };
    // The second distance is the exact opposite of the one in setBonusModeIn: 320 up there, 320
    // down here, and 300 for the footer. The pairs must be changed together.
    slideBack(find("Header_fever"), find("Header_normal"), 300, -320);
    slideBack(find("Footer_fever"), find("Footer_normal"), -300, 300);
    if (Node* waves = find("Footer_fever/Waves/Container")) {
        for (Node* child : waves->getChildren()) {
            child->stopAllActions();
            // Stopping a wave in mid-bob leaves it at an arbitrary height, so it is put back at a
            // fixed one.
            child->setPositionY(150);
        }
    }
    if (chainLight) {
        chainLight->setSpriteFrame("GameMainScene_chainPtMeterLight_out.png");
        chainLight->stopAllActions();
        chainLight->setVisible(false);
    }
    if (chainGauge) {
        chainGauge->loadTexture("GameMainScene_chainPtMeter_out.png", ui::TextureResType::Plist);
        chainGauge->setPercent(getModel().getFeverPoints());
    }
    if (Node* n = find("GameMainScene_BGEffectsContainer")) n->setVisible(false);
}

// ---- special weapon ----

void GameMainScene::startShake() {
    // The flag prevents a second endless shake on top of a running one.
    if (!specialWeaponButton || shaking_) return;
    shaking_ = true;
    std::vector<FiniteTimeAction*> moves;
    // Twenty jolts of 0.03 s with a shrinking range, from 20 down to 1 in either direction, make
    // 0.6 s of shaking; a 1 s rest completes the cycle. The offsets are drawn while the list is
    // built, so every repetition follows the same path.
    for (int a = 20; a >= 1; --a) {
        const float fa = static_cast<float>(a);
        const Vec2 offset{engine::RandomSource::instance().uniformFloat(-fa, fa),
                          engine::RandomSource::instance().uniformFloat(-fa, fa)};
        moves.push_back(MoveTo::create(0.03f, specialWeaponButtonPosition + offset));
    }
    // A move of zero length puts the button exactly at home before the rest.
    moves.push_back(MoveTo::create(0.0f, specialWeaponButtonPosition));
    moves.push_back(DelayTime::create(1.0f));
    Action* shake = RepeatForever::create(Sequence::createWithVector(moves));
    shake->setTag(kShakeTag);
    specialWeaponButton->runAction(shake);
}

void GameMainScene::stopShake() {
    shaking_ = false;
    if (!specialWeaponButton) return;
    specialWeaponButton->stopActionByTag(kShakeTag);
    // The shake can be cut off in the middle of a jolt, so the position is restored by hand.
    specialWeaponButton->setPosition(specialWeaponButtonPosition);
}

// Below 100 the ring shows the charge. At 100 the ring is emptied and the button lights up and
// shakes.
void GameMainScene::checkEnableSpecialWeapon() {
    const float percent = getModel().getSpecialWeaponChargedPercent();
    if (percent < 100) {
        if (specialWeaponRing) specialWeaponRing->setPercentage(percent);
        return;
    }
    if (specialWeaponRing) specialWeaponRing->setPercentage(0);
    // The unlit state ensures that this happens once per charge. The fired flag keeps the button
    // dark between the press and the burst, and after time up it is not lit again.
    if (specialWeaponButton && !specialWeaponButton->isBright() && !isTimeUp &&
        !isSpecialWeaponFired) {
        specialWeaponButton->setTouchEnabled(true);
        specialWeaponButton->setBright(true);
        startShake();
    }
}

void GameMainScene::touchEvent_specialWeaponButton(Ref*, int type) {
    if (type != static_cast<int>(ui::TouchEventType::Ended)) return;
    if (!specialWeaponButton || !specialWeaponButton->isTouchEnabled()) return;
    // Touch goes off first, so another tap stops at the check above.
    specialWeaponButton->setTouchEnabled(false);
    specialWeaponButton->setBright(false);
    stopShake();
    // The flag must be up before the model's weapon batch reaches setDestroyBallsAnimation, which
    // ignores the batch without it.
    isSpecialWeaponFired = true;
    getModel().pressSpecialWeaponButton();
    setSpecialWeaponAnimation();
}

void GameMainScene::setSpecialWeaponAnimation() {
    isModelStopped = true;
    removeEventListenerAtBallsArea();
    if (Node* f = find("GameMainScene_blackFilter_timeUp")) {
        f->setOpacity(255);
        f->setVisible(true);
    }
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                   isPhysicsStopped = true;
                                   CustomPhysicsSprite::GM = 0;
                               }),
                               DelayTime::create(1.5f), CallFunc::create([this] {
                                   isPhysicsStopped = false;
                                   isModelStopped = false;
                                   // In the last bonus the player has no more moves, so touches
                                   // stay off and the dark filter stays on.
                                   if (!isLastBonusStarted) {
                                       addEventListenerAtBallsArea();
                                       if (Node* f = find("GameMainScene_blackFilter_timeUp"))
                                           f->setVisible(false);
                                   }
                                   // If the player paused meanwhile, the 0 set by gamePause must
                                   // remain; gameContinue writes 0.1 back later.
                                   if (!isUpdateSuspended) CustomPhysicsSprite::GM = 0.1f;
                               })));
}

void GameMainScene::disabledFooterButtons() {
    setFooterButtonsTouch(false);
}
void GameMainScene::enabledFooterButtons() {
    setFooterButtonsTouch(true);
}

void GameMainScene::setFooterButtonsTouch(bool enabled) {
    // The weapon button comes back only while it is charged and lit.
    if (specialWeaponButton)
        specialWeaponButton->setTouchEnabled(enabled && specialWeaponButton->isBright());
    // After time up the pause button is left as timeUp set it, so closing a dialog cannot enable
    // it again.
    if (pauseButton && !isTimeUp) pauseButton->setTouchEnabled(enabled);
}

// ---- pause ----

void GameMainScene::touchEvent_pauseButton(Ref*, int type) {
    // Acts when the finger lifts and ignores the other touch phases.
    if (type != static_cast<int>(ui::TouchEventType::Ended)) return;
    if (pauseButton && pauseButton->isEnabled()) gamePause();
}

bool GameMainScene::gamePause() {
    // Returns false when the play is already paused or has not started yet, since the flag begins
    // as true. This also keeps a second dialog from opening.
    if (isUpdateSuspended) return false;
    if (pauseButton) pauseButton->setEnabled(false);
    CustomPhysicsSprite::GM = 0;
    isUpdateSuspended = true;
    if (routes_.openPauseDialog) routes_.openPauseDialog(*this);
    return true;
}

void GameMainScene::gameContinue() {
    // A pause taken during the weapon freeze must not end the freeze; the freeze's own callback
    // restores the value in that case.
    if (!isPhysicsStopped) CustomPhysicsSprite::GM = 0.1f;
    isUpdateSuspended = false;
    if (pauseButton) pauseButton->setEnabled(true);
}

// ---- time up and continue ----

void GameMainScene::gameConfirmContinue() {
    // Touches are off while the offer is open; the answer comes back through gameExtend or
    // gameDontExtend.
    removeEventListenerAtBallsArea();
    if (routes_.openContinueDialog) {
        routes_.openContinueDialog(*this);
        return;
    }
    // No continue dialog on this screen: the offer counts as declined.
    gameDontExtend();
}

// Rewinds the flow to its opening. Clearing isPlaying holds checkTime back during the bonus intro,
// and the Ready status lets GO and the touch listener come again once the model plays. Both must
// be reset before checkExtendTime, which can set isPlaying again straight away.
void GameMainScene::gameExtend() {
    isTimeUp = false;
    getModel().gameExtend();
    isPlaying = false;
    shownStatus_ = GameMainModel::GameStatus::Ready;
    checkExtendTime();
}

void GameMainScene::gameDontExtend() {
    timeUp();
}

// Closes the play for the player: controls go off, unfinished chain and combo displays are hidden,
// and fever is ended. The last step hands over to lastBonusCheck, which leads to the results.
void GameMainScene::timeUp() {
    removeEventListenerAtBallsArea();
    if (Node* f = find("GameMainScene_blackFilter_timeUp")) {
        f->setOpacity(255);
        f->setVisible(true);
    }
    playEffect(Sound::se_07_timeUp);
    animation_TIMEUP();
    if (pauseButton) {
        pauseButton->setColor(Color3B{64, 64, 64});
        pauseButton->setTouchEnabled(false);
    }
    if (specialWeaponButton) {
        specialWeaponButton->setTouchEnabled(false);
        specialWeaponButton->setBright(false);
    }
    stopShake();
    if (comboText) comboText->setVisible(false);
    if (isFeverShown) setBonusModeOut();
    // These nodes are looked up by name, and a layout without one of them is accepted.
    for (const char* n : {"DrawNodeContainer", "ChainCoinsContainer", "FingerText", "ChanceLogo"}) {
        if (Node* node = effectsContainer ? effectsContainer->getChildByName(n) : nullptr)
            node->setVisible(false);
    }
    lastBonusCheck();
}

void GameMainScene::animation_TIMEUP() {
    Node* logo = find("LogoContainer_TIMEUP");
    if (!logo) return;
    logo->stopAllActions();
    logo->setOpacity(255);
    logo->setVisible(true);
    int i = 0;
    for (Node* letter : logo->getChildren()) {
        letter->stopAllActions();
        letter->setOpacity(0);
        letter->setScale(1.0f);
        // The letters are lifted by 150 and bounce down the same distance, so they come to rest at
        // their layout position.
        letter->setPositionY(letter->getPositionY() + 150);
        letter->runAction(Sequence::create(
            DelayTime::create(i * 0.08f),
            Spawn::create(EaseBounceOut::create(MoveBy::create(0.8f, Vec2{0, -150})),
                          FadeTo::create(0.8f, 255))));
        ++i;
    }
}

// ---- last bonus ----

void GameMainScene::lastBonusCheck() {
    GameMainModel& m = getModel();
    if (!m.hasLastBonus()) {
        // Without any bonus the TIME UP logo gets 3 s on screen; after a bonus a pause of 1 s is
        // enough.
        runAction(Sequence::create(DelayTime::create(isLastBonusStarted ? 1.0f : 3.0f),
                                   CallFunc::create([this] { calculateFinalScore(); })));
        return;
    }
    if (!isLastBonusStarted) {
        isLastBonusStarted = true;
        // The title starts after 3 s and the first launch follows 2.5 s later, so 5.5 s after time
        // up.
        runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] {
                                       playEffect(Sound::se_13_lastBonus);
                                       animation_LASTBONUS();
                                   }),
                                   DelayTime::create(2.5f),
                                   CallFunc::create([this] { lastBonusCheck(); })));
        return;
    }
    // A true result means a weapon launch, which needs the fired flag and the freeze. For either
    // kind, the next call comes from the vanish batch in setDestroyBallsAnimation, not from here.
    if (m.lastBonusLaunch()) {
        isSpecialWeaponFired = true;
        setSpecialWeaponAnimation();
    }
}

void GameMainScene::animation_LASTBONUS() {
    if (Node* timeUpLogo = find("LogoContainer_TIMEUP")) {
        timeUpLogo->runAction(Sequence::create(FadeTo::create(0.2f, 0), Hide::create()));
    }
    Node* logo = find("LogoContainer_LASTBONUS");
    if (!logo) return;
    logo->setVisible(true);
    // The particles are optional, and the cast skips a child of another kind. Resetting starts the
    // burst together with the letters.
    if (auto* particle = dynamic_cast<ParticleSystem*>(logo->getChildByName("Particle")))
        particle->resetSystem();
    Node* letters = logo->getChildByName("Container");
    if (!letters) return;
    const auto& children = letters->getChildren();
    int i = 0;
    const int count = static_cast<int>(children.size());
    for (Node* letter : children) {
        letter->stopAllActions();
        letter->setOpacity(128);
        letter->setScale(0);
        letter->setPositionY(letter->getPositionY() - 150);
        const float start = i * 0.08f;
        // The final wait is chosen so that the letters finish together at 1.7 s: letter 5 starts
        // at 0.4 s, moves for 0.3 s and waits 1.0 s. From index 18 the start lies beyond 1.4 s,
        // and the wait is held at 0.
        std::vector<FiniteTimeAction*> steps{
            DelayTime::create(start),
            Spawn::create(
                Sequence::create(EaseSineOut::create(MoveBy::create(0.2f, Vec2{0, 200})),
                                 EaseSineIn::create(MoveBy::create(0.1f, Vec2{0, -50}))),
                Sequence::create(EaseQuarticActionOut::create(ScaleTo::create(0.2f, 1.5f)),
                                 EaseQuarticActionIn::create(ScaleTo::create(0.1f, 1.0f))),
                FadeTo::create(0.3f, 255)),
            DelayTime::create(std::max(0.0f, 1.7f - start - 0.3f))};
        // The last letter carries the step that lifts and shrinks the whole logo, so this runs
        // once, after all the letters have landed.
        if (i == count - 1) {
            steps.push_back(CallFunc::create([logo] {
                logo->runAction(
                    Spawn::create(EaseQuarticActionOut::create(MoveBy::create(0.5f, Vec2{0, 240})),
                                  EaseQuarticActionOut::create(ScaleTo::create(0.5f, 0.6f))));
            }));
        }
        letter->runAction(Sequence::createWithVector(steps));
        ++i;
    }
}
