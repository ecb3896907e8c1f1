/*
 * Stands in for the Android activity on the desktop. install() registers handlers for the static
 * methods the game calls, and a repeating upkeep() gives the running scene its back key listener
 * and matches the banner to bannerVisible_. The back key leads to a question; a yes goes through
 * clickedEndButton() and showInterstitial(true), and closing that ad ends the game.
 * closingInterstitial_ tells such an ad from an ordinary one. uninstall() takes the handlers, the
 * presenter and the timer away again.
 */
#include "game/platform/DesktopBridgeHost.h"

#include <cstdio>
#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/director/Scheduler.h"
#include "engine/media/WebView.h"
#include "engine/platform/Host.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NativeBridgeHost.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AppConfig.h"
#include "game/app/GameScene_Base.h"
#include "game/app/SceneSwitch.h"
#include "game/platform/DrawnQuestion.h"
#include "game/platform/NativeBridge.h"
#include "game/platform/NativeEntryPoints.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION ""
#endif

using namespace engine;

namespace platform {

namespace {

// install() schedules and uninstall() unschedules under this key; the two must match for the timer
// to stop.
constexpr const char* kUpkeepKey = "DesktopBridgeHost_upkeep";
// These child names are the only record of what is on screen. The code looks them up in the
// running scene rather than keeping node pointers, which would dangle once a scene is gone.
constexpr const char* kKeysNode = "DesktopBridgeHost_backKey";
constexpr const char* kBannerNode = "DesktopBridgeHost_banner";
constexpr const char* kInterstitialNode = "DesktopBridgeHost_interstitial";
constexpr const char* kOfferWallNode = "DesktopBridgeHost_offerWall";
constexpr const char* kOfferWallPage = "html/offerwall.html";
constexpr const char* kSheet = "ModalLayer";
constexpr float kHeadlessAdSeconds = 3.0f;

Scene* runningScene() {
    return Director::getInstance()->getRunningScene();
}

// Must run before haveFrame() or any sprite made from a frame name, because those look frames up
// in the cache. Repeated calls load the sheet once.
void loadSheet() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    const std::string plist = std::string(kSheet) + ".plist";
    if (!frames->isSpriteFramesWithFileLoaded(plist)) frames->addSpriteFramesWithFile(plist);
}

bool haveFrame(const char* name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// Percent-encoding of everything but the unreserved characters, so the text reaches the
// share page as text and never as more of the address.
std::string encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte of 128 or more in a signed char would be negative and
    // index outside hex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space (0x20) becomes %20, and the three
            // UTF-8 bytes of "は" become %E3%81%AF.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The picture is a sheet frame, so the sheet has to be loaded first. onClose runs when the touch
// ends on the button, not when it begins.
ui::Button* closeButton(std::function<void()> onClose) {
    ui::Button* button =
        ui::Button::create("ModalLayer_closeButton.png", "", "", ui::TextureResType::Plist);
    button->setPressedActionEnabled(true);
    button->addTouchEventListener([onClose = std::move(onClose)](Ref*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::Ended) onClose();
    });
    return button;
}

}  // namespace

// The handlers and the timer capture this object's pointer; a function-local static keeps it at
// one address while the program runs.
DesktopBridgeHost& DesktopBridgeHost::getInstance() {
    static DesktopBridgeHost host;
    return host;
}

void DesktopBridgeHost::install() {
    // Alerts are asked in the game's own look: the desktop's plain X11 box draws Japanese text
    // as unreadable symbols, and some desktops have no box at all. Headless runs are still
    // answered at once.
    MessageBox::getInstance().setPresenter(&DrawnQuestion::present);
    MessageBox::getInstance().setNativeBoxesAvailable(false);
    NativeBridgeHost& bridge = NativeBridgeHost::getInstance();
    const std::string activity = NativeBridge::kActivityClass;
    const std::string none = NativeBridge::kVoidSignature;
    const std::string text = NativeBridge::kTextArgumentSignature;
    // Files a handler under the activity class, by name and signature. Handlers return a text in
    // every case, and those for methods without a result return an empty one.
    auto add = [&](const char* name, const std::string& signature, NativeBridgeHost::Method m) {
        bridge.registerStaticMethod(activity, name, signature, std::move(m));
    };
    // Calls upkeep() itself so that the banner changes at once instead of at the timer's next
    // turn.
    add("setBannerVisible", none, [this](const auto&) {
        bannerVisible_ = true;
        upkeep();
        return std::string();
    });
    add("setBannerHidden", none, [this](const auto&) {
        bannerVisible_ = false;
        upkeep();
        return std::string();
    });
    add("loadInterstitial", none, [this](const auto&) {
        showInterstitial(false);
        return std::string();
    });
    add("setTapjoyUserIDJava", text, [this](const std::vector<std::string>& args) {
        userId_ = args.empty() ? std::string() : args[0];
        return std::string();
    });
    add("showTapjoyOfferWallJava", none, [this](const auto&) {
        showOfferWall();
        return std::string();
    });
    add("openTwitter", text, [this](const std::vector<std::string>& args) {
        post(twitterShareUrl(args.empty() ? std::string() : args[0]));
        return std::string();
    });
    add("openFacebook", text, [this](const std::vector<std::string>& args) {
        post(facebookShareUrl(args.empty() ? std::string() : args[0],
                              AppConfig::instance().get("share_link")));
        return std::string();
    });
    add("getAppVersionInJava", NativeBridge::kTextResultSignature,
        [](const auto&) { return appVersion(); });

    // Repeats without end, because a scene started later has neither the back key node nor the
    // banner until upkeep() has visited it.
    Director::getInstance()->getScheduler()->schedule([this](float) { upkeep(); }, this, 0,
                                                      kRepeatForever, 0, false, kUpkeepKey);
    installed_ = true;
    // Headless runs press Esc at a chosen frame, to watch the way out on screenshots.
    if (const char* frame = std::getenv("QUORVEL_BACK_KEY_FRAME")) backKeyFrame_ = std::atol(frame);
}

void DesktopBridgeHost::uninstall() {
    NativeBridgeHost::getInstance().clear();
    MessageBox::getInstance().setPresenter(nullptr);
    MessageBox::getInstance().setNativeBoxesAvailable(true);
    // Without a director there is no scheduler left to tell, hence the null test.
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(kUpkeepKey, this);
    installed_ = false;
    bannerVisible_ = false;
    closingInterstitial_ = false;
    offerWallShows_ = 0;
    posts_.clear();
    userId_.clear();
}

std::string DesktopBridgeHost::appVersion() {
    return QUORVEL_VERSION;
}

std::string DesktopBridgeHost::twitterShareUrl(const std::string& text) {
    return "https://twitter.com/intent/tweet?text=" + encoded(text);
}

// Link and text are encoded separately, so an "&" inside either becomes %26 and cannot start
// another parameter.
std::string DesktopBridgeHost::facebookShareUrl(const std::string& text, const std::string& link) {
    return "https://www.facebook.com/sharer/sharer.php?u=" + encoded(link) +
           "&quote=" + encoded(text);
}

// Keeps the address in posts_ before opening it, so the list shows what was asked for whatever the
// opener does.
void DesktopBridgeHost::post(const std::string& url) {
    posts_.push_back(url);
    UrlOpener::getInstance().openUrl(url);
}

// Every scene gets the back key and, while it is on, the banner; a switch of scenes takes
// the old ones away with the old scene.
void DesktopBridgeHost::upkeep() {
    Scene* scene = runningScene();
    if (!scene) return;
    // A negative backKeyFrame_ turns this off. The comparison is for equality, so a frame number
    // already passed when the value is set does nothing.
    if (backKeyFrame_ >= 0 &&
        static_cast<long>(Director::getInstance()->getTotalFrames()) == backKeyFrame_) {
        if (Host* host = Host::current()) host->injectBackKey();
    }
    // The named node shows that this scene has been served, so repeated calls add no second
    // listener. The listener is tied to the node and so goes away with the scene.
    if (!scene->getChildByName(kKeysNode)) {
        Node* keys = Node::create();
        scene->addChild(keys, 0, kKeysNode);
        EventListenerKeyboard* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this](KeyCode code, Event*) {
            if (code == KeyCode::Back) backKey();
        };
        Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener,
                                                                                         keys);
    }
    Node* banner = scene->getChildByName(kBannerNode);
    // Acts only when the wish and the screen differ. If the frame cannot be found, nothing is
    // added and the next call tries again.
    if (bannerVisible_ && !banner) {
        loadSheet();
        if (haveFrame("ModalLayer_adBanner.png")) {
            Sprite* strip = Sprite::createWithSpriteFrameName("ModalLayer_adBanner.png");
            const Vec2 origin = Director::getInstance()->getVisibleOrigin();
            const Size visible = Director::getInstance()->getVisibleSize();
            // The anchor is the middle of the strip's lower edge: with a visible width of 640 and
            // an origin of 0,0 it lands at 320,0 and the strip rises from the bottom.
            strip->setAnchorPoint({0.5f, 0});
            strip->setPosition(origin.x + visible.width * 0.5f, origin.y);
            scene->addChild(strip, kBannerZ, kBannerNode);
        }
    } else if (!bannerVisible_ && banner) {
        banner->removeFromParent();
    }
}

Node* DesktopBridgeHost::interstitial() const {
    Scene* scene = runningScene();
    return scene ? scene->getChildByName(kInterstitialNode) : nullptr;
}

Node* DesktopBridgeHost::offerWall() const {
    Scene* scene = runningScene();
    return scene ? scene->getChildByName(kOfferWallNode) : nullptr;
}

void DesktopBridgeHost::showInterstitial(bool closing) {
    Scene* scene = runningScene();
    // Once set, the flag survives later ordinary requests; overwriting it would let an ordinary ad
    // cancel an ending already under way.
    closingInterstitial_ = closingInterstitial_ || closing;
    loadSheet();
    if (!scene || !haveFrame("ModalLayer_adInterstitial.png")) {
        // Nothing to show: a closing ad that cannot load ends the app all the same.
        if (closing) onFailedToLoad();
        return;
    }
    // One ad at a time. A closing request that finds an ordinary ad on screen adds no layer, but
    // the flag set above makes closing that ad end the game.
    if (interstitial()) return;
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 120}, win.width, win.height);
    // Keeps touches from reaching the scene under the half-transparent layer while the ad is up.
    SceneSwitch::swallowAllTouches(layer);
    Sprite* picture = Sprite::createWithSpriteFrameName("ModalLayer_adInterstitial.png");
    picture->setPosition(win.width * 0.5f, win.height * 0.5f);
    layer->addChild(picture);
    ui::Text* caption = ui::Text::create("はちみつボールで\n10をつくろう！", "", 40);
    caption->setTextColor(Color4B{147, 107, 68, 255});
    caption->setTextHorizontalAlignment(TextHAlign::Center);
    caption->setPosition(win.width * 0.5f, win.height * 0.5f + 250);
    layer->addChild(caption);
    ui::Button* close = closeButton([this] { closeInterstitial(); });
    const Size size = picture->getContentSize();
    // Sets the button 10 units in from the picture's upper right corner on both axes: a 600 wide
    // picture in a 640 wide window gives x = 320 + 300 - 10 = 610.
    close->setPosition(win.width * 0.5f + size.width * 0.5f - 10,
                       win.height * 0.5f + size.height * 0.5f - 10);
    layer->addChild(close, 1, "CloseButton");
    scene->addChild(layer, kInterstitialZ, kInterstitialNode);
    // Without a display no one can press the close button: the ad is closed for them after
    // the time a player would look at it, so a headless Esc ends the program as it should.
    Host* host = Host::current();
    // The timer belongs to the layer, so removing the ad earlier takes the pending close with it.
    if (host && host->isHeadless()) {
        layer->scheduleOnce([this](float) { closeInterstitial(); }, kHeadlessAdSeconds,
                            "DesktopBridgeHost_adClose");
    }
}

void DesktopBridgeHost::closeInterstitial() {
    // The ad may already be gone with its scene; the ending below goes on all the same.
    if (Node* shown = interstitial()) shown->removeFromParent();
    // An ordinary ad stops here and the game continues; only a closing ad goes further.
    if (!closingInterstitial_) return;
    Host* host = Host::current();
    if (host && host->isHeadless()) {
        std::puts("quorvel: the closing ad has closed; ending");
        // Flushed now because the next call ends the game and buffered text could be lost.
        std::fflush(stdout);
    }
    onAdClosedAndEndGame();
}

void DesktopBridgeHost::showOfferWall() {
    // Counts requests, including those that return below because there is no scene or a wall is
    // already open.
    ++offerWallShows_;
    Scene* scene = runningScene();
    if (!scene || offerWall()) return;
    loadSheet();
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 160}, win.width, win.height);
    SceneSwitch::swallowAllTouches(layer);
    WebView* page = WebView::create();
    page->setContentSize({580, 800});
    page->setScalesPageToFit(true);
    page->setPosition(win.width * 0.5f, win.height * 0.5f - 20);
    page->setJavascriptInterfaceScheme("quorvelwebevent");
    // Matches "close" anywhere in the address the page's script calls; other addresses are
    // ignored.
    page->setOnJSCallback([this](WebView*, const std::string& url) {
        if (url.find("close") != std::string::npos) closeOfferWall();
    });
    page->loadFile(kOfferWallPage);
    layer->addChild(page, 0, "Page");
    // A missing frame does not stop the wall from opening, unlike the interstitial: the page can
    // still close itself through its script.
    if (haveFrame("ModalLayer_closeButton.png")) {
        ui::Button* close = closeButton([this] { closeOfferWall(); });
        close->setPosition(win.width * 0.5f + 262, win.height * 0.5f + 372);
        layer->addChild(close, 1, "CloseButton");
    }
    scene->addChild(layer, kOfferWallZ, kOfferWallNode);
}

void DesktopBridgeHost::closeOfferWall() {
    // The wall credits nothing: closing it only takes it away.
    if (Node* shown = offerWall()) shown->removeFromParent();
}

// Asks whether to end the game, one question at a time: asking_ drops further presses until the
// answer arrives.
void DesktopBridgeHost::backKey() {
    // Once the end is confirmed the question is not asked again.
    if (asking_ || GameScene_Base::isEndButtonClicked()) return;
    showEndAlertDialog();
    // Set before show(), since an answer may arrive inside that call. Set afterwards, it would
    // overwrite the callback's false and block every later press.
    asking_ = true;
    MessageBox& box = MessageBox::getInstance();
    box.show("Quorvel", kEndQuestion, {"はい", "いいえ"}, [this](int button) {
        asking_ = false;
        // Button 0 is "はい"; any other index, such as 1 for "いいえ", leaves the game running.
        if (button != 0) return;
        // Comes before the ad, because showInterstitial(true) goes straight to onFailedToLoad()
        // when there is nothing to show.
        clickedEndButton();
        showInterstitial(true);
    });
    if (!box.getHistory().empty() && !box.getHistory().back().native &&
        !box.getHistory().back().drawn) {
        // No one to ask on screen: the question and its recorded answer go to the output.
        const MessageBox::Record& r = box.getHistory().back();
        // The index is checked against the button list first: 0 gives "はい", 1 gives "いいえ", and a
        // negative or too large answer prints as empty text.
        const std::string answer =
            r.answer >= 0 && static_cast<std::size_t>(r.answer) < r.buttons.size()
                ? r.buttons[static_cast<std::size_t>(r.answer)]
                : std::string();
        std::printf("quorvel: asked \"%s\" (はい / いいえ), answered %s\n", r.message.c_str(),
                    answer.c_str());
        std::fflush(stdout);
    }
}

}  // namespace platform
