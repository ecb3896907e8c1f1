/*
 * Plays the messenger app's login inside the game. An authorization request leaves its return
 * addresses in returns_ and sets pending_, and the upkeep then puts the page on the running scene.
 * The page's links come back through the web view's callback to login() or cancel(). A cancel, or
 * a login that yields a token, closes the page and hands a return address to openReturnAddress(),
 * which stores the token and brings the game back. loggingIn_ holds off a second login and a
 * cancel while a request is under way. install() has to run first, as it registers the schemes and
 * the upkeep.
 */
#include "game/platform/DesktopParloApp.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TransitionScene.h"
#include "engine/media/WebView.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Host.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/AppConfig.h"
#include "game/app/SceneSwitch.h"
#include "game/net/BasicAuthorization.h"
#include "game/net/FormBody.h"
#include "game/net/HttpClientHelper.h"
#include "game/platform/NativeEntryPoints.h"

using namespace engine;

namespace platform {

namespace {

constexpr const char* kUpkeepKey = "DesktopParloApp_upkeep";
// The "://" belongs to the prefix, so a longer scheme that merely begins with the same letters
// does not match.
constexpr const char* kReturnScheme = "quorvel://";
constexpr const char* kLoginPrefix = "parloapp://login/";
constexpr const char* kCancelLink = "parloapp://cancel";
constexpr const char* kDefaultAccounts = "pl_hana";

// Account ids go into the page and its links as they are, so only plain ids are offered.
bool plainId(const std::string& id) {
    // The upper limit counts bytes: an id of 64 characters passes, one of 65 does not.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// An address the game answers on: its own scheme, nothing that could end the query or the
// page's attribute.
bool gameAddress(const std::string& address) {
    if (address.compare(0, std::char_traits<char>::length(kReturnScheme), kReturnScheme) != 0)
        return false;
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there and
    // be refused along with the control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\'' ||
            c == '&')
            return false;
    return true;
}

// Returns the value of the first pair whose whole key equals name, or "" when there is none. Only
// the first '=' splits a pair, so "token=ab==" gives "ab==". In "a=1&token=xy" the first round
// ends at 3 and the next starts at 4; after the last pair, at becomes size + 1 and the loop stops.
std::string queryValue(const std::string& query, const std::string& name) {
    std::size_t at = 0;
    while (at <= query.size()) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos && pair.compare(0, eq, name) == 0) return pair.substr(eq + 1);
        at = end + 1;
    }
    return {};
}

// Matches the kinds derived from TransitionScene too; a null scene gives false.
bool isTransition(Scene* scene) {
    return dynamic_cast<TransitionScene*>(scene) != nullptr;
}

}  // namespace

DesktopParloApp& DesktopParloApp::getInstance() {
    static DesktopParloApp app;
    return app;
}

void DesktopParloApp::install() {
    UrlOpener& opener = UrlOpener::getInstance();
    opener.registerScheme("parlo-auth",
                          [this](const std::string& url) { return openAuthRequest(url); });
    opener.registerScheme("quorvel",
                          [this](const std::string& url) { return openReturnAddress(url); });
    // The key and the target together name this entry, so uninstall() has to pass the same two to
    // take it off again.
    Director::getInstance()->getScheduler()->schedule([this](float) { upkeep(); }, this, 0,
                                                      kRepeatForever, 0, false, kUpkeepKey);
    installed_ = true;
}

void DesktopParloApp::uninstall() {
    UrlOpener& opener = UrlOpener::getInstance();
    opener.unregisterScheme("parlo-auth");
    opener.unregisterScheme("quorvel");
    // The director may be gone already at this point, hence the null check. The scheduled callback
    // holds this object and would go on calling upkeep() if it stayed.
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(kUpkeepKey, this);
    installed_ = false;
    pending_ = false;
    loggingIn_ = false;
    comeBack_ = nullptr;
}

// Starts from the standard addresses and replaces each one only by a value that passes
// gameAddress(). A request without a query, or with an address on some other scheme, therefore
// keeps the defaults for what it lacks.
DesktopParloApp::Returns DesktopParloApp::returnsOf(const std::string& request) {
    Returns r;
    const std::size_t q = request.find('?');
    if (q == std::string::npos) return r;
    const std::string query = request.substr(q + 1);
    if (std::string v = queryValue(query, "x-success"); gameAddress(v)) r.success = v;
    if (std::string v = queryValue(query, "x-error"); gameAddress(v)) r.error = v;
    if (std::string v = queryValue(query, "x-cancel"); gameAddress(v)) r.cancel = v;
    return r;
}

bool DesktopParloApp::openAuthRequest(const std::string& url) {
    if (UrlOpener::schemeOf(url) != "parlo-auth") return false;
    // A later request overwrites these addresses, even while a page is already up; that page then
    // answers on the newer ones.
    returns_ = returnsOf(url);
    // The scene that asked (the web view) leaves first; the page goes on what is under it.
    pending_ = true;
    return true;
}

// The autoplay account comes first, then the configured list in its own order. Spaces around an id
// are trimmed, and empty, unfit or repeated ids drop out: "a, b,,a" gives a and b. The default
// steps in only for an empty setting, so a list with nothing but unfit ids adds no account.
std::vector<std::string> DesktopParloApp::accounts() const {
    std::vector<std::string> out;
    auto add = [&out](const std::string& id) {
        if (!plainId(id)) return;
        for (const std::string& known : out)
            if (known == id) return;
        out.push_back(id);
    };
    if (const char* autoplay = std::getenv("QUORVEL_AUTOPLAY_PARLO")) add(autoplay);
    std::string list = AppConfig::instance().get("parlo_demo_accounts");
    if (list.empty()) list = kDefaultAccounts;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        std::string id = list.substr(at, end - at);
        while (!id.empty() && id.front() == ' ') id.erase(id.begin());
        while (!id.empty() && id.back() == ' ') id.pop_back();
        add(id);
        at = end + 1;
    }
    return out;
}

std::string DesktopParloApp::pageHtml(const std::string& message) const {
    std::string html =
        "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>Parlo</title></head>"
        "<body style=\"background-color:#EAF6E1; color:#3D6B2C\">"
        "<h1 style=\"text-align:center; color:#4E9A3A\">Parlo</h1>"
        "<h2 style=\"text-align:center\">Parlo にログイン</h2>"
        "<div style=\"background-color:#FFFFFF; padding:8px\">"
        "<p style=\"text-align:center\">Quorvel と連携するアカウントをえらんでください。</p>"
        "<p style=\"text-align:center; color:#7A8F6E\">このパソコン版ではデモ用アカウントで"
        "ログインします。</p></div>";
    // The message goes into the markup unescaped, so callers must pass fixed text and nothing that
    // came from outside.
    if (!message.empty())
        html += "<p style=\"text-align:center; color:#C0392B\">" + message + "</p>";
    // Ending here leaves out the account and cancel links, so loggingIn_ has to be set before the
    // page is built for the waiting state, and cleared before it is built with an error.
    if (loggingIn_)
        return html + "<p style=\"text-align:center\">ログインしています…</p></body></html>";
    for (const std::string& id : accounts()) {
        html +=
            "<p style=\"text-align:center\"><a class=\"button\" style=\"background-color:#6BBF59\" "
            "href=\"" +
            std::string(kLoginPrefix) + id + "\">" + id + " でログイン</a></p>";
    }
    html +=
        "<p style=\"text-align:center\"><a class=\"button\" style=\"background-color:#A89F91\" "
        "href=\"" +
        std::string(kCancelLink) + "\">キャンセル</a></p></body></html>";
    return html;
}

// Looked up by name on the running scene each time, with no pointer kept: once the game has moved
// to another scene this gives null instead of a stale node.
Node* DesktopParloApp::page() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(kName) : nullptr;
}

WebView* DesktopParloApp::webView() const {
    Node* shown = page();
    return shown ? dynamic_cast<WebView*>(shown->getChildByName(kPageName)) : nullptr;
}

void DesktopParloApp::upkeep() {
    if (!pending_) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    // pending_ stays set while any of these hold, so the request waits for a later frame. A page
    // added to a transition or beside the web view scene would sit on a scene that is about to
    // change.
    if (!scene || isTransition(scene) || scene->getChildByName("WebViewScene")) return;
    pending_ = false;
    show();
}

void DesktopParloApp::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // A second request while the page is up must not stack another one on it.
    if (!scene || page()) return;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    LayerColor* layer = LayerColor::create(
        Color4B{234, 246, 225, 255}, director->getWinSize().width, director->getWinSize().height);
    SceneSwitch::swallowAllTouches(layer);
    WebView* view = WebView::create();
    view->setContentSize(visible);
    // The position is the centre of the visible area: with an origin of (0, 40) and a size of 640
    // x 960 it is (320, 520). The layer behind covers the whole window size.
    view->setPosition(origin + Vec2{visible.width / 2, visible.height / 2});
    // The login and cancel links both begin with this scheme; it is what routes a tap on them to
    // the callback below instead of loading them as pages.
    view->setJavascriptInterfaceScheme(kPageScheme);
    view->setOnJSCallback([this](WebView*, const std::string& url) {
        if (url.compare(0, std::char_traits<char>::length(kLoginPrefix), kLoginPrefix) == 0)
            login(url.substr(std::char_traits<char>::length(kLoginPrefix)));
        else if (url == kCancelLink)
            cancel();
    });
    view->loadHTMLString(pageHtml({}));
    layer->addChild(view, 0, kPageName);
    scene->addChild(layer, kZOrder, kName);
}

void DesktopParloApp::close() {
    if (Node* shown = page()) shown->removeFromParent();
}

void DesktopParloApp::login(const std::string& userId) {
    // The id comes out of a page link, so it is checked again here and not only when the list is
    // made.
    if (loggingIn_ || !plainId(userId)) return;
    loggingIn_ = true;
    const AppConfig& config = AppConfig::instance();
    RefPtr<HttpRequest> request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::Post);
    request->setUrl(config.get("parlo_root") + "api/login");
    request->setHeaders({configuredAuthorizationHeader()});
    const std::string body =
        FormBody().add("user_id", userId).add("password", config.get("parlo_demo_password")).str();
    request->setRequestData(body.data(), body.size());
    // While the service answers, the page offers nothing more to tap.
    if (WebView* view = webView()) view->loadHTMLString(pageHtml({}));
    request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
        // Cleared before anything else, so that after a failure the page is built with its links
        // again and the player can retry.
        loggingIn_ = false;
        rapidjson::Document reply;
        // The order counts: rapidjson allows HasMember only on an object, and GetStringLength only
        // on a string. A reply with code 200 but no usable token is a failure too.
        const bool ok = response && response->isSucceed() && response->getResponseCode() == 200 &&
                        HttpClientHelper::parseReply(response->getResponseDataString(), reply) &&
                        reply.IsObject() && reply.HasMember("token") && reply["token"].IsString() &&
                        reply["token"].GetStringLength() > 0;
        if (!ok) {
            const bool refused = response && response->getResponseCode() == 403;
            // The page may have gone with its scene while the request ran, so the view is looked
            // up again.
            if (WebView* view = webView())
                view->loadHTMLString(pageHtml(refused ? "ユーザーIDかパスワードが違います"
                                                      : "Parlo に接続できませんでした"));
            return;
        }
        const std::string token = reply["token"].GetString();
        const std::string& success = returns_.success;
        close();
        answer(success + (success.find('?') == std::string::npos ? "?" : "&") + "token=" + token);
    });
    HttpClient::getInstance()->send(request.get());
}

void DesktopParloApp::cancel() {
    // A reply still on its way would otherwise answer a second time after the cancel.
    if (loggingIn_) return;
    close();
    answer(returns_.cancel);
}

void DesktopParloApp::answer(const std::string& address) {
    // Straight to the game's own handler: the open-URL history never holds the token.
    openReturnAddress(address);
}

bool DesktopParloApp::openReturnAddress(const std::string& url) {
    if (url.compare(0, std::char_traits<char>::length(kReturnScheme), kReturnScheme) != 0)
        return false;
    const std::string rest = url.substr(std::char_traits<char>::length(kReturnScheme));
    const std::size_t q = rest.find('?');
    // Without a '?' q is npos, and substr then takes the whole rest as the host.
    const std::string host = rest.substr(0, q);
    const std::string token =
        q == std::string::npos ? std::string() : queryValue(rest.substr(q + 1), "token");
    if ((host == "authAcceptTranslation" || host == "guestAcceptTranslation") && !token.empty())
        saveTokenCpp(token, host == "guestAcceptTranslation" ? 1 : 0);
    // The game was away while the messenger app was in front; now it comes back.
    if (comeBack_) {
        comeBack_();
    } else if (Host* h = Host::current()) {
        // Loss and return go in as a pair, in this order, to run the background sequence and then
        // the foreground one.
        h->injectFocus(false);
        h->injectFocus(true);
    }
    return true;
}

}  // namespace platform
