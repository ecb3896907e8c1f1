/*
 * Builds the settings window and ties two switches to stored sound settings. createUI() makes the
 * switches in code, places them over markers in the layout and loads their saved states;
 * afterwards each change goes through a valueChanged handler to applySwitch(), which stores it and
 * sets the volume. The switches are shown and enabled apart from the rest of the dialog, by open()
 * and close(). The page and tutorial buttons work through routes that the opener supplies with
 * setRoutes().
 */
#include "game/dialogs/common/ModalLayer_j00_Config.h"

#include "engine/audio/AudioSystem.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameConst.h"
#include "game/app/UserDataKeys.h"
#include "game/platform/NativeLauncher.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_j00_Config* ModalLayer_j00_Config::_instance = nullptr;

namespace {

constexpr const char* kWindow = "PageContainer/Window/";

// The switch's hidden labels, as the control is built on the platform.
Label* hiddenLabel(const char* text) {
    Label* label = Label::createWithSystemFont(text, "Arial-BoldMT", 1);
    if (label) label->setVisible(false);
    return label;
}

// The order of the arguments matters: mask, on, off, thumb, then the two labels.
ui::ControlSwitch* makeSwitch() {
    auto sprite = [](const char* name) { return Sprite::createWithSpriteFrameName(name); };
    return ui::ControlSwitch::create(
        sprite("GameMenuScene_controlSwitch_mask.png"),
        sprite("GameMenuScene_controlSwitch_on.png"), sprite("GameMenuScene_controlSwitch_off.png"),
        sprite("GameMenuScene_controlSwitch_thumb.png"), hiddenLabel("On"), hiddenLabel("Off"));
}

// Stores one on/off setting and sets its volume at once.
void applySwitch(const char* key, bool on, void (AudioSystem::*setVolume)(float)) {
    // setVolume is a pointer to an AudioSystem member, which lets music and effects share this
    // code. On means volume 1.0 and off 0.0, with no levels between; the flush writes the change
    // out without waiting for the dialog to close.
    SettingsStore& store = SettingsStore::getInstance();
    store.setBoolForKey(key, on);
    (AudioSystem::getInstance().*setVolume)(on ? 1.0f : 0.0f);
    store.flush();
}

}  // namespace

ModalLayer_j00_Config* ModalLayer_j00_Config::create() {
    return createAutoreleased<ModalLayer_j00_Config>();
}
ModalLayer_j00_Config* ModalLayer_j00_Config::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_j00_Config::~ModalLayer_j00_Config() {
    // Balances the retain() that createUI() makes for each switch kept in the list.
    for (ui::ControlSwitch* s : switches) s->release();
    forget(_instance, this);
}

std::string ModalLayer_j00_Config::versionText(const std::string& version) {
    return PlayText::prefixed("Ver ", version);
}

// A layout that fails to load ends the setup early, leaving the switch list empty; the loops and
// size checks elsewhere cope with that.
void ModalLayer_j00_Config::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    setupButton(std::string(kWindow) + "NewsButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_newsButton(s, t); });
    setupButton(std::string(kWindow) + "HelpButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_helpButton(s, t); });
    setupButton(std::string(kWindow) + "HowToPlayButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_howToPlayButton(s, t); });

    Node* window = findUI("PageContainer/Window");
    for (int i = 0; i < 2; ++i) {
        ui::ControlSwitch* control = makeSwitch();
        if (!control || !window) continue;
        // The list keeps raw pointers, so it holds a reference of its own beside the one the
        // window has as parent.
        control->retain();
        control->setName(kSwitchNames[i]);
        window->addChild(control, kSwitchDepth, i);
        if (Node* place =
                findUI(std::string(kWindow) + "GameMenuScene_controlSwitchBG_" + std::to_string(i)))
            control->setPosition(place->getPosition());
        // The position is copied from the background, which sits in the same window and so uses
        // the same coordinates. The centred anchor makes that point the middle of the switch.
        control->setAnchorPoint({0.5f, 0.5f});
        switches.push_back(control);
    }
    const SettingsStore& store = SettingsStore::getInstance();
    // The first switch is the music and the second the effects. A default is passed with each key
    // for an installation that has not stored a choice yet.
    if (!switches.empty()) {
        switches[0]->addEventListener(
            [this](Ref* s, ui::ControlSwitch::EventType e) { valueChanged_BGM(s, e); });
        switches[0]->setOn(
            store.getBoolForKey(UserDataKeys::BGM_CONFIG, UserDataKeys::BGM_CONFIG_DEFAULT));
    }
    if (switches.size() > 1) {
        switches[1]->addEventListener(
            [this](Ref* s, ui::ControlSwitch::EventType e) { valueChanged_SE(s, e); });
        switches[1]->setOn(
            store.getBoolForKey(UserDataKeys::SE_CONFIG, UserDataKeys::SE_CONFIG_DEFAULT));
    }
    // Dead and out of sight until the dialog opens.
    showSwitches(false);
    PlayText::set(findUI(std::string(kWindow) + "ApplicationVersionText"),
                  versionText(NativeLauncher::getAppVersion()));
}

// Visibility and touch are switched together, so a hidden switch cannot be flipped.
void ModalLayer_j00_Config::showSwitches(bool shown) {
    for (ui::ControlSwitch* s : switches) {
        s->setVisible(shown);
        s->setEnabled(shown);
    }
}

// Routes are read when a button is touched, not here, so setRoutes() may come before or after this
// call.
void ModalLayer_j00_Config::open(Node* parent, int zOrder) {
    if (isVisible()) return;
    ModalLayer_Base::open(parent, zOrder);
    showSwitches(true);
}

// The switches disappear as soon as the close has been started, not at its end.
void ModalLayer_j00_Config::close() {
    if (!isVisible()) return;
    ModalLayer_Base::close();
    showSwitches(false);
}

// The new state is read from the control itself; other event types and senders that are not
// switches are ignored.
void ModalLayer_j00_Config::valueChanged_BGM(Ref* sender, ui::ControlSwitch::EventType event) {
    auto* control = dynamic_cast<ui::ControlSwitch*>(sender);
    if (event != ui::ControlSwitch::EventType::ValueChanged || !control) return;
    applySwitch(UserDataKeys::BGM_CONFIG, control->isOn(), &AudioSystem::setBackgroundMusicVolume);
}

void ModalLayer_j00_Config::valueChanged_SE(Ref* sender, ui::ControlSwitch::EventType event) {
    auto* control = dynamic_cast<ui::ControlSwitch*>(sender);
    if (event != ui::ControlSwitch::EventType::ValueChanged || !control) return;
    applySwitch(UserDataKeys::SE_CONFIG, control->isOn(), &AudioSystem::setEffectsVolume);
}

void ModalLayer_j00_Config::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) close();
}

// The route is tested first because calling an empty std::function throws.
void ModalLayer_j00_Config::touchEvent_newsButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type) && routes_.webPage) routes_.webPage(GameConst::WebViewURL::newsViewURL);
}

void ModalLayer_j00_Config::touchEvent_helpButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type) && routes_.webPage) routes_.webPage(GameConst::WebViewURL::helpViewURL);
}

void ModalLayer_j00_Config::touchEvent_howToPlayButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_b00_Tutorial();
}

// The tutorial becomes a sibling of this dialog, which stays open. Without a parent there is
// nothing to hang it on, so the call does nothing.
void ModalLayer_j00_Config::openModalLayer_b00_Tutorial() {
    if (routes_.tutorial && getParent()) routes_.tutorial(getParent(), zOrderCounts());
}
