/*
 * Opens one web page in a scene of its own and turns the command addresses the page sends back
 * into game actions. createScene() leaves the path and type in static members, and init() picks
 * them up when it builds the web view, so the two must run in that order. pushOver() adds the
 * slide and the push. Later, onJsCallback() has commandOf() check the address and either pops the
 * scene or goes on to the messenger login.
 */
#include "game/scenes/WebViewScene.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/media/WebView.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "game/app/GameConst.h"

using namespace engine;

// Shared by all instances because create() and init() take no arguments. They hold the latest
// request, so a second createScene() overwrites them; a page already loading is not affected, as
// init() reads them once.
std::string WebViewScene::_filePath;
WebViewScene::WebViewType WebViewScene::_type = WebViewScene::WebViewType::LocalFile;

Scene* WebViewScene::createScene(const std::string& path, WebViewType type) {
    _filePath = path;
    _type = type;
    Scene* scene = Scene::create();
    WebViewScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, kName);
    return scene;
}

void WebViewScene::pushOver(const std::string& path, WebViewType type) {
    // When the page could not be built nothing is pushed, and the running scene stays on top.
    if (Scene* page = createScene(path, type))
        Director::getInstance()->pushScene(TransitionSlideInB::create(kSlideSeconds, page));
}

WebViewScene* WebViewScene::create() {
    return createAutoreleased<WebViewScene>();
}

bool WebViewScene::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    webView_ = WebView::create();
    // Failing here makes init() report false before any callback is registered or page loaded.
    if (!webView_) return false;
    webView_->setContentSize(visible);
    webView_->setPosition(origin + Vec2{visible.width / 2, visible.height / 2});
    // The callbacks and the command scheme are set before the load call below, so that an event
    // early in the load already finds its handler.
    webView_->setOnShouldStartLoading(
        [this](WebView* v, const std::string& u) { return onWebViewShouldStartLoading(v, u); });
    webView_->setOnDidFinishLoading(
        [this](WebView* v, const std::string& u) { onWebViewDidFinishLoading(v, u); });
    webView_->setOnDidFailLoading(
        [this](WebView* v, const std::string& u) { onWebViewDidFailLoading(v, u); });
    webView_->setOnJSCallback([this](WebView* v, const std::string& u) { onJsCallback(v, u); });
    webView_->setScalesPageToFit(false);
    webView_->setJavascriptInterfaceScheme(GameConst::URLScheme::javascriptFunction);
    if (_type == WebViewType::LocalFile)
        webView_->loadFile(_filePath);
    else
        webView_->loadURL(_filePath);
    addChild(webView_, 0, kWebViewName);
    return true;
}

// Lets every navigation go ahead; commands are picked out in onJsCallback(), not here.
bool WebViewScene::onWebViewShouldStartLoading(WebView*, const std::string&) {
    return true;
}

void WebViewScene::onWebViewDidFinishLoading(WebView*, const std::string&) {}

void WebViewScene::onWebViewDidFailLoading(WebView*, const std::string&) {}

// The whole address must read ^([\w]+)://([^/]+)$: a scheme of word characters, "://", and
// one host part without "/" (so "close/" is no command).
std::string WebViewScene::commandOf(const std::string& url) {
    std::size_t i = 0;
    auto word = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    while (i < url.size() && word(url[i])) ++i;
    if (i == 0 || url.compare(i, 3, "://") != 0) return {};
    const std::string scheme = url.substr(0, i);
    const std::string host = url.substr(i + 3);
    if (host.empty() || host.find('/') != std::string::npos) return {};
    // The comparison is exact, so a scheme in other letter case is no command.
    if (scheme != GameConst::URLScheme::javascriptFunction) return {};
    return host;
}

void WebViewScene::onJsCallback(WebView*, const std::string& url) {
    if (url.empty()) return;
    const std::string host = commandOf(url);
    // Addresses that are no command come back as "" and, like unknown hosts, match no branch and
    // are ignored.
    if (host == "close") {
        Director::getInstance()->popSceneWithTransition<TransitionSlideInT>(kSlideSeconds);
    } else if (host == "auth") {
        openParloAuth(GameConst::URLScheme::parloAuth);
    } else if (host == "guestAuth") {
        openParloAuth(GameConst::URLScheme::parloAuthFromGuest);
    }
}

void WebViewScene::openParloAuth(const std::string& request) {
    // The page is popped first, without a slide, so the player comes back from the login to the
    // scene below. What follows uses the argument and the opener, not members of this layer.
    Director::getInstance()->popScene();
    UrlOpener& opener = UrlOpener::getInstance();
    // Without the messenger app the player is shown where to get it.
    if (!opener.openUrl(request)) opener.openUrl(GameConst::URLScheme::parloInstallForAndroid);
}
