/*
 * Carries an announcement through building, opening, playing and closing. A derived dialog calls
 * buildUI() first, then beginOpen(), which shows it with input off, then the fade and zoom helpers
 * it wants; one of these, or the dialog itself, has to turn the buttons on. close() fades the
 * parts together, and the end of the black filter's fade leads to closeEnd(), which takes the
 * animation apart and may hand control back to the menu. zOrderCounts() goes up in beginOpen() and
 * down in close(), so the two must stay paired.
 */
#include "game/dialogs/announce/FullScreenAnimation_Base.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/Sound.h"
#include "game/menu/GameMenuScene.h"

using namespace engine;

namespace {

constexpr const char* kContainer = "PageContainer/AnimationContainer";
constexpr const char* kButtons = "PageContainer/BottomButtonSet";

}  // namespace

Node* FullScreenAnimation_Base::findAnimation(const std::string& path) const {
    return animationUI_ ? findNodeByPath(animationUI_, path) : nullptr;
}

void FullScreenAnimation_Base::loadSheet(const std::string& sheet) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    const std::string plist = sheet + ".plist";
    // Frames are registered under the plist name, so a sheet that is already loaded is not loaded
    // again.
    if (!frames->isSpriteFramesWithFileLoaded(plist))
        frames->addSpriteFramesWithFile(plist, sheet + ".png");
}

void FullScreenAnimation_Base::buildUI(const std::string& className, const std::string& kind,
                                       const char* soundName, bool withShareButton) {
    setName(className);
    // Without the layout nothing further is built: animationUI_ stays null, which findAnimation()
    // answers with null, and soundFile_ stays empty, which closeEnd() checks before unloading.
    if (!loadLayout(className)) return;
    setupButton(std::string(kButtons) + "/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    if (withShareButton)
        setupButton(std::string(kButtons) + "/MakeKnownButton",
                    [this](Ref* s, ui::TouchEventType t) { touchEvent_makeKnownButton(s, t); });
    if (Node* container = findUI(kContainer)) {
        animationUI_ =
            LayoutLoader::createNode("FullScreenAnimation/FullScreenAnimation_" + kind + ".csb");
        if (animationUI_) container->addChild(animationUI_);
    }
    soundFile_ = std::string(soundName) + Sound::extension;
    AudioSystem::getInstance().preloadEffect(soundFile_);
}

bool FullScreenAnimation_Base::beginOpen(Node* parent, int zOrder) {
    if (isVisible() || !parent) return false;
    zOrderCounts() += 1;
    setVisible(true);
    // Input is off on both the dialog and its page container until enableButtons() turns the two
    // on again.
    setEnabled(false);
    if (getParent()) {
        // Removal drops the old parent's reference, which may be the last one; this one keeps the
        // dialog alive until the new parent has taken it.
        RefPtr<FullScreenAnimation_Base> keep(this);
        getParent()->removeChild(this, false);
        parent->addChild(this, zOrder);
    } else {
        parent->addChild(this, zOrder);
    }
    if (auto* page = dynamic_cast<ui::Widget*>(findUI("PageContainer"))) page->setEnabled(false);
    return true;
}

void FullScreenAnimation_Base::enableButtons() {
    if (auto* page = dynamic_cast<ui::Widget*>(findUI("PageContainer"))) page->setEnabled(true);
    setEnabled(true);
}

// Without a button row there is nothing to wait for, so input is enabled at once and the delay is
// ignored.
void FullScreenAnimation_Base::zoomInButtons(float delay, bool enableAtEnd) {
    Node* bottom = findUI(kButtons);
    if (!bottom) {
        if (enableAtEnd) enableButtons();
        return;
    }
    bottom->stopAllActions();
    bottom->setOpacity(0);
    bottom->setScale(0.5f);
    auto* zoom =
        Spawn::create(EaseBackOut::create(ScaleTo::create(kBottomOpenDuration, 1.0f)),
                      EaseCubicActionOut::create(FadeTo::create(kBottomOpenDuration, 255)));
    if (enableAtEnd)
        bottom->runAction(Sequence::create(DelayTime::create(delay), zoom,
                                           CallFunc::create([this] { enableButtons(); })));
    else
        bottom->runAction(Sequence::create(DelayTime::create(delay), zoom));
}

void FullScreenAnimation_Base::fadeInFilter() {
    if (Node* filter = findUI("BlackFilter")) {
        filter->stopAllActions();
        filter->setOpacity(0);
        filter->runAction(EaseCubicActionOut::create(FadeTo::create(kFilterOpenDuration, 255)));
    }
}

void FullScreenAnimation_Base::fadeInAnimationContainer(bool enableAtEnd) {
    Node* container = findUI(kContainer);
    if (!container) return;
    container->stopAllActions();
    container->setOpacity(0);
    if (enableAtEnd)
        container->runAction(Sequence::create(FadeTo::create(kContainerFadeInDuration, 255),
                                              CallFunc::create([this] { enableButtons(); })));
    else
        container->runAction(FadeTo::create(kContainerFadeInDuration, 255));
}

// The delay runs on the dialog itself rather than on the animation, so the stopAllActions() in
// closeEnd() cancels a sound that has not started yet.
void FullScreenAnimation_Base::playSoundAfter(float delay) {
    const std::string file = soundFile_;
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([file] {
                                   AudioSystem::getInstance().playEffect(file, false, 1.0f, 0.0f,
                                                                         1.0f);
                               })));
}

void FullScreenAnimation_Base::close() {
    // A second close while the first is still fading would count the dialog out twice.
    if (!isVisible() || closing_) return;
    closing_ = true;
    // Counted out as the fade begins, so closeEnd() already sees the lowered value.
    zOrderCounts() -= 1;
    setEnabled(false);
    if (auto* page = dynamic_cast<ui::Widget*>(findUI("PageContainer"))) page->setEnabled(false);
    onCloseStarted();

    if (Node* bottom = findUI(kButtons)) {
        // Stopping the row's actions also drops a pending enableButtons() at the end of its zoom,
        // which would turn input back on in the middle of the close. The same holds for the
        // container below.
        bottom->stopAllActions();
        bottom->runAction(
            Spawn::create(EaseCubicActionOut::create(ScaleTo::create(kCloseDuration, 0.8f)),
                          EaseCubicActionOut::create(FadeTo::create(kCloseDuration, 0))));
    }
    if (Node* container = findUI(kContainer)) {
        container->stopAllActions();
        container->runAction(FadeTo::create(kCloseDuration, 0));
    }
    if (Node* filter = findUI("BlackFilter")) {
        filter->stopAllActions();
        // The filter's fade is the one that finishes the close; it lasts as long as the other two,
        // which started just before it. Without a filter the close ends at once.
        filter->runAction(Sequence::create(FadeTo::create(kCloseDuration, 0),
                                           CallFunc::create([this] { closeEnd(); })));
    } else {
        closeEnd();
    }
}

void FullScreenAnimation_Base::closeEnd() {
    setVisible(false);
    closing_ = false;
    // Applies only when this dialog sat at the base order and the count is back at its initial
    // value, so a dialog closing above another one leaves the panels as they are.
    if (getLocalZOrder() == INIT_ZORDER_COUNTS && zOrderCounts() == INIT_ZORDER_COUNTS) {
        reZOrderForCoinsPanelInMenuScene(1, true);
        reZOrderForJewelsPanelInMenuScene(1, true);
    }
    // The pointer is cleared together with the nodes it points into, so later lookups give null
    // instead of reaching a removed scene.
    if (Node* container = findUI(kContainer)) container->removeAllChildrenWithCleanup(true);
    animationUI_ = nullptr;
    // Must come before the unload, or a delayed playSoundAfter() could ask for an effect that has
    // just been let go.
    stopAllActions();
    if (!soundFile_.empty()) AudioSystem::getInstance().unloadEffect(soundFile_);
    onCloseEnded();
    if (!continuesAnnouncements()) return;
    // The menu chains the announcements; anywhere else the close ends here.
    Node* parent = getParent();
    // The menu is looked for two levels up, as the parent of the layer the dialog hangs on. Hung
    // directly on the scene, the dialog would not continue the chain.
    if (auto* menu = dynamic_cast<GameMenuScene*>(parent ? parent->getParent() : nullptr))
        menu->statusUpAnimations();
}

void FullScreenAnimation_Base::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) close();
}

void FullScreenAnimation_Base::touchEvent_makeKnownButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_i08_MakeKnownToFriends();
}

void FullScreenAnimation_Base::openModalLayer_i08_MakeKnownToFriends() {
    // The share dialog gets this dialog's parent, not the dialog itself, and the current count as
    // its order. Without a route or a parent the tap does nothing.
    if (shareRoute_ && getParent()) shareRoute_(getParent(), zOrderCounts(), makeMessage());
}
