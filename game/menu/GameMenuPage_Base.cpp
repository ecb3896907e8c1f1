/*
 * Gives the menu's pages their shared life cycle. init() leaves a page hidden and disabled and
 * calls createUI(), where a page can load its layout and bind its buttons; loadLayout() must come
 * before any find() or bindButton(), which search below the loaded root. inAction() and
 * outAction() then animate two parts of the layout, "Window" and "BottomButtonSet", and cope with
 * either being absent. The shared buttons open their dialogs through the owner scene's routes.
 */
#include "game/menu/GameMenuPage_Base.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/menu/GameMenuScene.h"

using namespace engine;

bool GameMenuPage_Base::init(GameMenuScene* owner) {
    if (!Layout::init()) return false;
    // The owner and the size are set before createUI(), so an override can rely on both.
    menuScene = owner;
    setContentSize(Director::getInstance()->getWinSize());
    setVisible(false);
    setEnabled(false);
    createUI();
    return true;
}

bool GameMenuPage_Base::loadLayout(const std::string& file) {
    Node* root = LayoutLoader::createNode("GameMenuScene/" + file + ".csb");
    if (!root) return false;
    addChild(root);
    pageUI_ = root;
    return true;
}

Node* GameMenuPage_Base::find(const std::string& path) const {
    return pageUI_ ? findNodeByPath(pageUI_, path) : nullptr;
}

// Returns null and drops the handler if the path leads to nothing or to something other than a
// button. This lets bindSharedButtons() run on layouts that lack some of the three.
ui::Button* GameMenuPage_Base::bindButton(const std::string& path, Handler handler) {
    auto* button = dynamic_cast<ui::Button*>(find(path));
    if (!button) return nullptr;
    button->setPressedActionEnabled(true);
    button->addTouchEventListener(std::move(handler));
    return button;
}

void GameMenuPage_Base::bindSharedButtons() {
    bindButton("Window/GameMenuScene_configButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_configButton(s, t); });
    bindButton("Window/GameMenuScene_lifePointsPlusButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_lifePointsPlusButton(s, t); });
    bindButton("BottomButtonSet/GameMenuScene_messageButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_messageButton(s, t); });
}

void GameMenuPage_Base::inAction(int fromOtherPage) {
    // A page counts as visible until its exit has finished, so a call during those 0.2 seconds
    // does nothing.
    if (isVisible()) return;
    setVisible(true);
    setEnabled(false);

    auto* bottom = dynamic_cast<ui::Widget*>(find("BottomButtonSet"));
    if (bottom) {
        bottom->setEnabled(false);
        bottom->stopAllActions();
        bottom->setOpacity(0);
        bottom->setScale(0.5f);
        bottom->runAction(
            Spawn::create(EaseBackOut::create(ScaleTo::create(kBottomInDuration, 1.0f)),
                          EaseCubicActionOut::create(FadeTo::create(kBottomInDuration, 255))));
    }
    auto* window = dynamic_cast<ui::Widget*>(find("Window"));
    // Used by all three ways the entry can end: no window, window in place at once, or window
    // animation finished.
    auto enableAll = [this, bottom, window] {
        setEnabled(true);
        if (bottom) bottom->setEnabled(true);
        if (window) window->setEnabled(true);
    };
    if (!window) {
        enableAll();
        return;
    }
    window->setEnabled(false);
    window->stopAllActions();
    // The resting place is wherever the window stands now, so outAction() has to put it back there
    // after each exit.
    const Vec2 rest = window->getPosition();
    window->setOpacity(0);
    window->setPosition(rest.x, rest.y + kWindowRaise);
    // The argument works as a factor: 1 gives the full 0.7 seconds, 0 gives no animation.
    const float d = kWindowInDuration * static_cast<float>(fromOtherPage);
    if (d <= 0.0f) {
        // The first page is in place at once and reacts at once.
        window->setPosition(rest);
        window->setOpacity(255);
        enableAll();
        return;
    }
    window->runAction(
        Sequence::create(Spawn::create(EaseBounceOut::create(MoveTo::create(d, rest)),
                                       EaseCubicActionOut::create(FadeTo::create(d, 255))),
                         CallFunc::create(enableAll)));
}

void GameMenuPage_Base::outAction() {
    if (!isVisible()) return;
    setEnabled(false);
    if (auto* bottom = dynamic_cast<ui::Widget*>(find("BottomButtonSet"))) {
        bottom->setEnabled(false);
        bottom->stopAllActions();
        // Takes 0.1 seconds, so it is over before the window's 0.2 seconds end and the page is
        // hidden. The small scale and zero opacity can stay, as inAction() sets both afresh.
        bottom->runAction(Spawn::create(ScaleTo::create(kBottomOutDuration, 0.8f),
                                        FadeTo::create(kBottomOutDuration, 0)));
    }
    auto* window = dynamic_cast<ui::Widget*>(find("Window"));
    if (!window) {
        setVisible(false);
        return;
    }
    window->setEnabled(false);
    window->stopAllActions();
    const Vec2 rest = window->getPosition();
    // Place undoes the 30 units of drop once the window has faded out. Without it the next
    // inAction() would take the lowered position as its resting place, and the window would sink
    // further with each visit.
    window->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kWindowOutDuration, {rest.x, rest.y - kWindowDrop}),
                      FadeTo::create(kWindowOutDuration, 0)),
        Place::create(rest), CallFunc::create([this] { setVisible(false); })));
}

// This opener and the two below look up the route at the moment of the call, so a route filled in
// after the page was built still works. Without an owner they do nothing.
void GameMenuPage_Base::openModalLayer_j00_Config() {
    if (menuScene) menuScene->openDialog(menuScene->getRoutes().config);
}
void GameMenuPage_Base::openModalLayer_m00_MailBox() {
    if (menuScene) menuScene->openDialog(menuScene->getRoutes().mailBox);
}
void GameMenuPage_Base::openModalLayer_l00_ExchangeJewelsForLifePoints() {
    if (menuScene) menuScene->openDialog(menuScene->getRoutes().exchangeJewelsForLifePoints);
}

// The listener is given the touch's type, and the dialog opens only on its end, not already on the
// press.
void GameMenuPage_Base::touchEvent_configButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_j00_Config();
}
void GameMenuPage_Base::touchEvent_messageButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_m00_MailBox();
}
void GameMenuPage_Base::touchEvent_lifePointsPlusButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_l00_ExchangeJewelsForLifePoints();
}
