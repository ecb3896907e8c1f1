// The two loading screens of the scene frame: the full-screen one that covers every switch
// (bears taking turns to peek over the tip plate, the caption's letter wave, the panels that
// slide away and back) and the small one shown while requests are pending.
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/app/GameScene_Base.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Sound.h"
#include "game/app/Tips.h"

using namespace engine;

namespace {

// These names tie the screens together: the builders add each layer under its name, and the show,
// hide, enter and exit methods find it again with getChildByName. They hold no pointer to it.
constexpr const char* kFullName = "LoadingFullScreen";
constexpr const char* kFullLayout = "Common/LoadingFullScreen.csb";
constexpr const char* kFullRoot = "LoadingFullScreen_UI";
constexpr const char* kMiniName = "LoadingMiniScreen";
constexpr const char* kMiniLayout = "Common/LoadingMiniScreen.csb";
constexpr const char* kMiniRoot = "LoadingMiniScreen_UI";
// kBearUp is set once a bear has risen, kBearDown just before it sinks again.
constexpr const char* kBearUp = "Common_bear2.png";
constexpr const char* kBearDown = "Common_bear1.png";
const Vec2 kBearShown(0, 0);
const Vec2 kBearHidden(0, -200);

// Looks a part up below the full screen's root node. A null screen gives null, so callers can pass
// an unchecked getChildByName result straight in.
Node* part(Node* screen, const std::string& path) {
    return screen ? findNodeByPath(screen, std::string(kFullRoot) + "/" + path) : nullptr;
}

void showBearFrame(Node* bear, const char* frame) {
    // The cast gives null for a null node as well as for one that is not an image, so both are
    // skipped.
    if (auto* view = dynamic_cast<ui::ImageView*>(bear))
        view->loadTexture(frame, ui::TextureResType::Plist);
}

// Captures the frame pointer, not its text, so the name must outlive the action; the callers pass
// the constants above.
FiniteTimeAction* frameChange(Node* bear, const char* frame) {
    return CallFunc::create([bear, frame] { showBearFrame(bear, frame); });
}

FiniteTimeAction* bearMove(const Vec2& to) {
    return EaseQuadraticActionOut::create(MoveTo::create(0.3f, to));
}

// A part absent from the layout loses only its own animation; the others still run.
void runOn(Node* node, Action* action) {
    if (node && action) node->runAction(action);
}

// A wave running along the caption: letter i hops a little later than letter i - 1, and every
// letter's loop lasts 2.6 s, so the wave keeps its shape.
void startLetterWave(Node* container) {
    if (!container) return;
    int i = 0;
    for (Node* letter : container->getChildren()) {
        // The two delays always add up to 2.0 s, and the hop takes 0.1 + 0.5 s. Letter 4 waits 0.5
        // s, hops, then rests 1.5 s, which makes 2.6 s. The rest shrinks by 0.05 s per letter and
        // reaches zero at letter 34.
        const float lead = 0.3f + 0.05f * static_cast<float>(i);
        const float rest = 1.7f - 0.05f * static_cast<float>(i);
        // The moves of +40 and -40 cancel out, so each round ends at the height where it began and
        // the letters do not drift.
        letter->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(lead), EaseCubicActionOut::create(MoveBy::create(0.1f, Vec2(0, 40))),
            EaseBounceOut::create(MoveBy::create(0.5f, Vec2(0, -40))), DelayTime::create(rest))));
        ++i;
    }
}

void setTipText(Node* screen) {
    // tipIndex is used unchecked, so it must stay within 0..tipCount-1; its start value 0 and
    // drawTipIndex both keep to that.
    if (auto* text = dynamic_cast<ui::Text*>(part(screen, "Plate/TipText"))) {
        text->setString(Tips::tips[static_cast<std::size_t>(Tips::tipIndex)]);
    }
}

}  // namespace

// Covers the scene first, then asks for the sheet, so the player sees the loading screen for the
// whole wait.
void GameScene_Base::loadTextureAtlasAsync(const std::string& name) {
    LoadingFullScreen_set();
    LoadingMiniScreen_set();
    // The scene stays alive until its sheet arrives, even if it is switched away from first.
    retain();
    TextureCache::getInstance()->addImageAsync(name + ".png", [this, name](Texture* texture) {
        // A scene that is no longer running when the sheet arrives skips the completion step and
        // only gives its reference back.
        if (isRunning()) loadTextureAtlasAsyncComplete(texture, name);
        // Stays the last statement, because it may drop the final reference and destroy this
        // scene.
        release();
    });
}

// Builds the screen in its covering state. The layer is added under its name before startBears
// runs, since that method looks it up by name.
void GameScene_Base::LoadingFullScreen_set() {
    auto* screen = Layer::create();
    addChild(screen, kLoadingFullScreenZ, kFullName);
    if (Node* ui = LayoutLoader::createNode(kFullLayout)) screen->addChild(ui);
    SceneSwitch::swallowAllTouches(screen);

    setTipText(screen);
    startBears();

    if (Node* caption = part(screen, "NowloadingContainer")) {
        caption->setOpacity(0);
        caption->runAction(FadeTo::create(0.3f, 255));
        startLetterWave(caption);
    }
    // The id is kept so that LoadingFullScreen_out can stop this very sound.
    nowLoadingSoundId = AudioSystem::getInstance().playEffect(
        std::string(Sound::se_15_nowLoading) + Sound::extension, false, 1.0f, 0.0f, 1.0f);
}

// Both loops last 2.8 s and are half a round apart. The first bear is out from 0 to 1.1 s (0.3 up,
// 0.5 pause, 0.3 down) and the second from 1.4 to 2.5 s, so they never show together. Changing one
// duration means adjusting the closing delay of that loop, or the bears drift into each other.
void GameScene_Base::startBears() {
    Node* screen = getChildByName(kFullName);
    Node* right = part(screen, "BearContainer_r/Bear_r");
    Node* left = part(screen, "BearContainer_l/Bear_l");
    // Which bear peeks first is chosen once per loading screen.
    const bool rightFirst = RandomSource::instance().uniformDouble() > 0.5;
    Node* first = rightFirst ? right : left;
    Node* second = rightFirst ? left : right;
    if (first) {
        first->runAction(RepeatForever::create(Sequence::create(
            bearMove(kBearShown), frameChange(first, kBearUp), DelayTime::create(0.5f),
            frameChange(first, kBearDown), bearMove(kBearHidden), DelayTime::create(1.7f))));
    }
    if (second) {
        second->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(1.4f), bearMove(kBearShown), frameChange(second, kBearUp),
            DelayTime::create(0.5f), frameChange(second, kBearDown), bearMove(kBearHidden),
            DelayTime::create(0.3f))));
    }
}

// Uncovers the scene in two stages: the bears sink, then startPanelExit moves the panels off and
// runs the callback. With the full layout the callback comes about 1.0 s after the call: 0.3 s
// sinking, 0.1 s pause and 0.6 s background fade.
void GameScene_Base::LoadingFullScreen_out(std::function<void()> callback) {
    Node* screen = getChildByName(kFullName);
    Node* right = part(screen, "BearContainer_r/Bear_r");
    Node* left = part(screen, "BearContainer_l/Bear_l");
    for (Node* bear : {right, left}) {
        if (!bear) continue;
        // The endless peeking loop has to stop first, or it would go on moving the bear against
        // the slide below.
        bear->stopAllActions();
        showBearFrame(bear, kBearDown);
    }
    auto exit = [this, screen, callback = std::move(callback)] {
        startPanelExit(screen, callback);
    };
    if (right) {
        // Only the right bear carries the step to the next stage, so the exit starts once; without
        // that bear it starts at once.
        right->runAction(Sequence::create(bearMove(kBearHidden), Hide::create(),
                                          DelayTime::create(0.1f), CallFunc::create(exit)));
    } else {
        exit();
    }
    if (left) left->runAction(Sequence::create(bearMove(kBearHidden), Hide::create()));
    AudioSystem::getInstance().stopEffect(nowLoadingSoundId);
}

// Every part runs its own action at the same time, and the background fade of 0.6 s times the end.
// No other part takes longer: Header, the slowest, needs 0.2 + 0.4 s. The moves are relative and
// LoadingFullScreen_in plays their opposites, so a changed offset must be changed there too.
void GameScene_Base::startPanelExit(Node* screen, const std::function<void()>& callback) {
    Node* caption = part(screen, "NowloadingContainer");
    runOn(caption, Sequence::create(DelayTime::create(0.1f), FadeTo::create(0.4f, 0),
                                    CallFunc::create([caption] {
                                        // runOn drops this sequence when caption is null, so the
                                        // lambda runs only with a real node. The letters stop
                                        // after the fade, when the halt cannot be seen.
                                        for (Node* letter : caption->getChildren())
                                            letter->stopAllActions();
                                    })));
    runOn(part(screen, "Header"),
          Sequence::create(DelayTime::create(0.2f),
                           EaseCubicActionOut::create(MoveBy::create(0.4f, Vec2(0, 280)))));
    runOn(part(screen, "Footer_r"),
          EaseCubicActionOut::create(MoveBy::create(0.4f, Vec2(160, -310))));
    runOn(part(screen, "Footer_l"),
          Sequence::create(DelayTime::create(0.1f),
                           EaseCubicActionOut::create(MoveBy::create(0.4f, Vec2(-160, -310)))));
    // The plate rises 150 while fading, then drops back 150 in no time while invisible. It thus
    // ends at its resting place, from which LoadingFullScreen_in measures its entry.
    runOn(part(screen, "Plate"),
          Sequence::create(DelayTime::create(0.2f),
                           Spawn::create(EaseBackIn::create(MoveBy::create(0.3f, Vec2(0, 150))),
                                         FadeTo::create(0.3f, 0)),
                           MoveBy::create(0.0f, Vec2(0, -150))));
    auto finish = [this, screen, callback] {
        // LoadingFullScreen_in adds a new touch listener, so this one is removed rather than left
        // to pile up on the hidden screen.
        Director::getInstance()->getEventDispatcher()->removeListenersForTarget(screen);
        screen->setVisible(false);
        // Set before the callback, so that a callback which covers the scene again gets the
        // animated entry.
        isLoadingFullScreenOut = true;
        if (callback) callback();
    };
    Node* bg = part(screen, "BG");
    if (bg) {
        bg->runAction(Sequence::create(EaseQuadraticActionIn::create(FadeTo::create(0.6f, 0)),
                                       CallFunc::create(finish)));
    } else if (screen) {
        finish();
    }
}

// Covers the scene again and runs the callback once the background is opaque, after 0.8 s. All
// panels have settled by then; the plate, the slowest, takes 0.2 + 0.5 s. With no screen, or one
// still covering, the callback runs before this method returns.
void GameScene_Base::LoadingFullScreen_in(std::function<void()> callback) {
    Node* screen = getChildByName(kFullName);
    if (!screen) {
        if (callback) callback();
        return;
    }
    SceneSwitch::swallowAllTouches(screen);
    screen->setVisible(true);
    // Still covering from this scene's entry: switch at once, without the entry animation.
    if (!isLoadingFullScreenOut) {
        // This path leaves before the draw at the end, so the tip on display stays the current
        // one.
        if (callback) callback();
        return;
    }
    runOn(part(screen, "Header"),
          Sequence::create(DelayTime::create(0.2f),
                           EaseBackOut::create(MoveBy::create(0.4f, Vec2(0, -280)))));
    runOn(part(screen, "Footer_r"), EaseBackOut::create(MoveBy::create(0.4f, Vec2(-160, 310))));
    runOn(part(screen, "Footer_l"),
          Sequence::create(DelayTime::create(0.1f),
                           EaseBackOut::create(MoveBy::create(0.4f, Vec2(160, 310)))));
    if (Node* plate = part(screen, "Plate")) {
        // Starts 200 below its resting place and moves up by the same 200: from y = 300 it is set
        // to 100 and ends at 300.
        plate->setPositionY(plate->getPositionY() - 200);
        plate->setScale(0.7f);
        plate->setOpacity(0);
        plate->runAction(
            Sequence::create(DelayTime::create(0.2f),
                             Spawn::create(EaseBackOut::create(MoveBy::create(0.5f, Vec2(0, 200))),
                                           EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                           FadeTo::create(0.5f, 255))));
    }
    Node* bg = part(screen, "BG");
    if (bg) {
        bg->setOpacity(0);
        bg->runAction(Sequence::create(EaseCubicActionOut::create(FadeTo::create(0.8f, 255)),
                                       CallFunc::create([callback] {
                                           if (callback) callback();
                                       })));
    } else if (callback) {
        callback();
    }
    // The letters were stopped on the way out and no wave is started here, so the caption stays
    // hidden.
    if (Node* caption = part(screen, "NowloadingContainer")) {
        caption->setOpacity(255);
        caption->setVisible(false);
    }
    Tips::tipIndex = Tips::drawTipIndex();
    setTipText(screen);
}

// Built hidden and without a touch listener; showLoadingMiniScreen adds the listener when the
// screen appears.
void GameScene_Base::LoadingMiniScreen_set() {
    auto* screen = Layer::create();
    addChild(screen, kLoadingMiniScreenZ, kMiniName);
    if (Node* ui = LayoutLoader::createNode(kMiniLayout)) screen->addChild(ui);
    screen->setVisible(false);
}

// Calls must pair with hideLoadingMiniScreen. Two shows make the count 2, the first hide leaves 1
// and the screen stays, and the second reaches 0 and hides it.
void GameScene_Base::showLoadingMiniScreen() {
    // Counted before the early return, so the pairs still balance when no screen exists.
    ++loadingMiniScreenCount;
    Node* screen = getChildByName(kMiniName);
    if (loadingMiniScreenCount != 1 || !screen || screen->isVisible()) return;
    screen->setVisible(true);
    SceneSwitch::swallowAllTouches(screen);
    startLetterWave(findNodeByPath(screen, std::string(kMiniRoot) + "/NowloadingContainer"));
}

void GameScene_Base::hideLoadingMiniScreen() {
    --loadingMiniScreenCount;
    Node* screen = getChildByName(kMiniName);
    if (loadingMiniScreenCount != 0 || !screen || !screen->isVisible()) return;
    // Each showing adds a listener, so each hiding takes it away; otherwise the hidden screen
    // would collect them.
    Director::getInstance()->getEventDispatcher()->removeListenersForTarget(screen);
    screen->setVisible(false);
    if (Node* caption = findNodeByPath(screen, std::string(kMiniRoot) + "/NowloadingContainer")) {
        for (Node* letter : caption->getChildren()) {
            letter->stopAllActions();
            // A letter may be stopped in mid-hop. The hops are relative, so one left at 25 would
            // swing between 25 and 65 at the next showing.
            letter->setPositionY(0);
        }
    }
}
