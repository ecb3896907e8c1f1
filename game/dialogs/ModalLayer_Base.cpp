/*
 * Gives every dialog its opening, its closing and its links to the scene beneath. A dialog is
 * built hidden, finds its parts by path in the loaded layout, and is shown by open(), which drops
 * the window in and enables the buttons when it lands. close() disables everything at once and
 * fades out, and closeEnd() hides the layer. The shared count from zOrderCounts() rises with each
 * open and falls with each close, which tells closeEnd() when the last dialog has gone and the
 * menu's panels can return to their place.
 */
#include "game/dialogs/ModalLayer_Base.h"

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/GameScene_Base.h"
#include "game/dialogs/GameMenuScenePanels.h"

using namespace engine;

ModalLayer_Base* ModalLayer_Base::_instance = nullptr;

namespace {

constexpr const char* kSheet = "ModalLayer";

// The dialogs' own sheet is loaded with the first dialog and kept: dialogs open on every scene.
void loadDialogSheet() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    const std::string plist = std::string(kSheet) + ".plist";
    // Asked before every layout load, but the sheet is read only if it is not there yet.
    if (!frames->isSpriteFramesWithFileLoaded(plist)) frames->addSpriteFramesWithFile(plist);
}

}  // namespace

ModalLayer_Base* ModalLayer_Base::create() {
    return createAutoreleased<ModalLayer_Base>();
}

ModalLayer_Base* ModalLayer_Base::getInstance() {
    return instanceOf(_instance);
}

// The listener's callback holds this pointer, so it has to leave the dispatcher before the dialog
// dies. The director is only peeked at, as it may already be gone at shutdown.
ModalLayer_Base::~ModalLayer_Base() {
    if (filterListener_) {
        if (Director* d = Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(filterListener_.get());
    }
    forget(_instance, this);
}

// createUI() comes last, so the layer already has its size and is hidden and disabled when the
// layout is put in.
bool ModalLayer_Base::init() {
    if (!Layout::init()) return false;
    setAnchorPoint({0, 0});
    setContentSize(Director::getInstance()->getWinSize());
    setVisible(false);
    setEnabled(false);
    createUI();
    return true;
}

// The sheet is loaded first because the layout's pictures may come from it. On failure modalUI_
// stays unset, and findUI() then answers null for every path.
bool ModalLayer_Base::loadLayout(const std::string& className) {
    loadDialogSheet();
    Node* root = LayoutLoader::createNode("ModalLayer/" + className + ".csb");
    if (!root) return false;
    addChild(root);
    modalUI_ = root;
    guardFilter();
    return true;
}

Node* ModalLayer_Base::findUI(const std::string& path) const {
    return modalUI_ ? findNodeByPath(modalUI_, path) : nullptr;
}

void ModalLayer_Base::guardFilter() {
    // The filter keeps the scene beneath untouchable for as long as the dialog shows, the
    // drop and the lift included, when the layer itself is disabled and its widgets are dead.
    Node* filter = findUI("BlackFilter");
    if (!filter) return;
    filterListener_ = EventListenerTouchOneByOne::create();
    filterListener_->setSwallowTouches(true);
    // Claims the touch only while the dialog is visible; a hidden dialog that is still attached
    // lets touches through.
    filterListener_->onTouchBegan = [this](Touch*, Event*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(
        filterListener_.get(), filter);
}

// Returns null when the path is missing or is not a button; the handler is then dropped.
ui::Button* ModalLayer_Base::setupButton(const std::string& path, Handler handler,
                                         bool zoomOnPress) {
    auto* button = dynamic_cast<ui::Button*>(findUI(path));
    if (!button) return nullptr;
    button->setPressedActionEnabled(zoomOnPress);
    button->addTouchEventListener(std::move(handler));
    return button;
}

// Attaches the dialog without showing it or raising the count; a later open() moves it to its real
// parent and depth.
void ModalLayer_Base::preSet(Node* parent, int zOrder) {
    if (!parent) return;
    parent->addChild(this, zOrder);
}

void ModalLayer_Base::open(Node* parent, int zOrder) {
    // A dialog stays visible until closeEnd(), so a second open, even during the fade-out, is
    // ignored and the count is not raised twice.
    if (isVisible() || !parent) return;
    zOrderCounts() += 1;
    setVisible(true);
    setEnabled(false);

    if (getParent()) {
        // Removing it from the old parent could release the last reference, so one is held across
        // the move. Passing false skips the cleanup.
        RefPtr<ModalLayer_Base> keep(this);
        getParent()->removeChild(this, false);
        parent->addChild(this, zOrder);
    } else {
        parent->addChild(this, zOrder);
    }

    auto* page = dynamic_cast<ui::Widget*>(findUI("PageContainer"));
    if (page) page->setEnabled(false);

    if (Node* bottom = findUI("PageContainer/BottomButtonSet")) {
        bottom->stopAllActions();
        bottom->setOpacity(0);
        bottom->setScale(0.5f);
        bottom->runAction(
            Spawn::create(EaseBackOut::create(ScaleTo::create(kBottomOpenDuration, 1.0f)),
                          EaseCubicActionOut::create(FadeTo::create(kBottomOpenDuration, 255))));
    }

    Node* window = findUI("PageContainer/Window");
    if (window) {
        window->stopAllActions();
        // Read afresh at each opening, which is right only because close() puts the window back
        // here after its lift.
        windowRestPosition = window->getPosition();
        window->setOpacity(0);
        window->setPosition(windowRestPosition.x, windowRestPosition.y + kWindowDropHeight);
        window->runAction(Sequence::create(
            Spawn::create(EaseBounceOut::create(MoveTo::create(kOpenDuration, windowRestPosition)),
                          EaseCubicActionOut::create(FadeTo::create(kOpenDuration, 255))),
            CallFunc::create([this, page] {
                // Buttons come alive when the window has landed, not before, so a tap during the
                // drop does nothing.
                if (page) page->setEnabled(true);
                setEnabled(true);
            })));
    } else {
        // A layout without a window (a content error) still ends up usable.
        if (page) page->setEnabled(true);
        setEnabled(true);
    }

    if (Node* filter = findUI("BlackFilter")) {
        filter->stopAllActions();
        filter->setOpacity(0);
        filter->runAction(EaseCubicActionOut::create(FadeTo::create(kOpenDuration, 255)));
    }

    // Undoes the hiding done by close(), which also removed the rows: they must be filled in again
    // for each opening.
    if (auto* list = dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView")))
        list->setVisible(true);
}

void ModalLayer_Base::close() {
    // The flag stops a second close during the fade from lowering the count twice.
    if (!isVisible() || closing_) return;
    closing_ = true;
    // Lowered at the start of the fade, so a dialog opened meanwhile from the current count
    // already gets the freed depth.
    zOrderCounts() -= 1;
    setEnabled(false);
    if (auto* page = dynamic_cast<ui::Widget*>(findUI("PageContainer"))) page->setEnabled(false);

    if (Node* bottom = findUI("PageContainer/BottomButtonSet")) {
        bottom->stopAllActions();
        bottom->runAction(
            Spawn::create(EaseCubicActionOut::create(ScaleTo::create(kCloseDuration, 0.8f)),
                          EaseCubicActionOut::create(FadeTo::create(kCloseDuration, 0))));
    }
    if (Node* window = findUI("PageContainer/Window")) {
        // A close during the drop must not let the drop's end enable the buttons again.
        window->stopAllActions();
        // Lifts from wherever the window is now, which may be halfway through the drop; Place then
        // restores the resting position for the next open().
        const Vec2 at = window->getPosition();
        window->runAction(Sequence::create(
            Spawn::create(EaseCubicActionOut::create(
                              MoveTo::create(kCloseDuration, {at.x, at.y + kWindowLiftHeight})),
                          EaseCubicActionOut::create(FadeTo::create(kCloseDuration, 0))),
            Place::create(windowRestPosition)));
    }
    Node* filter = findUI("BlackFilter");
    if (filter) {
        filter->stopAllActions();
        // The filter's fade times the end of the closing: closeEnd() runs when it is done.
        filter->runAction(Sequence::create(FadeTo::create(kCloseDuration, 0),
                                           CallFunc::create([this] { closeEnd(); })));
    }
    if (auto* list = dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"))) {
        list->setVisible(false);
        list->removeAllItems();
    }
    // With no filter there is no fade to wait for, so the dialog ends at once.
    if (!filter) closeEnd();
}

void ModalLayer_Base::closeEnd() {
    closing_ = false;
    setVisible(false);
    // True only for the bottom dialog with none left open. If A opens at the initial depth and B
    // one above, closing B leaves the count one too high; closing A brings it back and the panels
    // return to depth 1, live.
    if (getLocalZOrder() == INIT_ZORDER_COUNTS && zOrderCounts() == INIT_ZORDER_COUNTS) {
        reZOrderForCoinsPanelInMenuScene(1, true);
        reZOrderForJewelsPanelInMenuScene(1, true);
    }
}

void ModalLayer_Base::reZOrderForCoinsPanelInMenuScene(int zOrder, bool enabled) {
    if (auto* menu = owningScene<GameMenuScenePanels>())
        menu->reZOrderForCoinsPanel(zOrder, enabled);
}

void ModalLayer_Base::reZOrderForJewelsPanelInMenuScene(int zOrder, bool enabled) {
    if (auto* menu = owningScene<GameMenuScenePanels>())
        menu->reZOrderForJewelsPanel(zOrder, enabled);
}

// The menu both stores the values and refreshes its header; any other game scene just stores them.
// Outside a game scene nothing happens, which creditPaidInMenuScene() makes up for.
void ModalLayer_Base::updateUserDataAndPanelsInMenuScene(int level, int exp, int coins, int jewels,
                                                         int lifePoints) {
    if (auto* menu = owningScene<GameMenuScenePanels>()) {
        menu->updateUserDataAndPanels(level, exp, coins, jewels, lifePoints);
    } else if (owningScene<GameScene_Base>()) {
        GameScene_Base::updateUserData(level, exp, coins, jewels, lifePoints);
    }
}

// Stores the values even when the dialog hangs on no game scene, so a credit is not lost. Level
// and experience are passed as 0.
void ModalLayer_Base::creditPaidInMenuScene(int coins, int jewels, int lifePoints) {
    if (owningScene<GameScene_Base>())
        updateUserDataAndPanelsInMenuScene(0, 0, coins, jewels, lifePoints);
    else
        GameScene_Base::updateUserData(0, 0, coins, jewels, lifePoints);
}

// Reads the number from the panel's label, not from the profile. -1 means there is no menu or no
// parent; 0 also covers a missing label or text that is not a number.
int ModalLayer_Base::getJewelsNumberOnPanelInMenuScene() {
    if (!owningScene<GameMenuScenePanels>() || !getParent()) return -1;
    // Searched from the parent, so the dialog must hang on the node that holds the panel.
    Node* number =
        findNodeByPath(getParent(), "GameMenuScene_jewelsPanel/GameMenuScene_jewelsNumber");
    std::string text;
    if (auto* t = dynamic_cast<ui::Text*>(number))
        text = t->getString();
    else if (auto* b = dynamic_cast<ui::TextBMFont*>(number))
        text = b->getString();
    std::string digits;
    for (char c : text) {
        if (c != ',') digits += c;
    }
    if (digits.empty()) return 0;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // The whole text must be digits: "1,250" gives 1250, while "12a" stops at the letter and gives
    // 0.
    return end && *end == '\0' ? static_cast<int>(value) : 0;
}
