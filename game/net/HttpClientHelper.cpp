#include "game/net/HttpClientHelper.h"

#include <cstdio>
#include <cstring>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpResponse.h"
#include "game/app/GameScene_Base.h"
#include "game/dialogs/ModalLayer_u00_error.h"
#include "game/net/BasicAuthorization.h"
#include "game/net/Urls.h"

namespace {

// The parse stack starts at 1 KiB, as replies are small; the allocator grows it on demand.
constexpr std::size_t kParseStackCapacity = 1024;

}  // namespace

bool HttpClientHelper::parseReply(const std::string& body, rapidjson::Document& into) {
    // Iterative parsing reads every reply the recursive parser reads, but a reply nested a
    // million levels deep cannot exhaust the main thread's stack.
    into.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
    return !into.HasParseError();
}

HttpClientHelper::HttpClientHelper(Type type, const std::string& urlText)
    : request(engine::HttpRequest::create()),
      requestType(type),
      url(urlText),
      headers{configuredAuthorizationHeader()},
      document(nullptr, kParseStackCapacity) {}

HttpClientHelper::~HttpClientHelper() = default;

HttpClientHelper* HttpClientHelper::setUrl(const std::string& value) {
    url = value;
    return this;
}

HttpClientHelper* HttpClientHelper::setPostData(const char* data) {
    postData = data ? data : "";
    return this;
}

HttpClientHelper* HttpClientHelper::setCallback(Callback value) {
    callback = std::move(value);
    return this;
}

HttpClientHelper* HttpClientHelper::addHeader(const std::string& line) {
    headers.push_back(line);
    return this;
}

void HttpClientHelper::send() {
    request->setRequestType(requestType);
    request->setUrl(url);
    // The request carries the player's authorization and body: a redirect elsewhere is never
    // followed (it is a failed request below).
    request->setFollowRedirects(false);
    if (!headers.empty()) request->setHeaders(headers);
    // The reply handler knows the endpoint by this tag.
    request->setTag(url);
    if (requestType == Type::Post && postData[0] != '\0')
        request->setRequestData(postData, std::strlen(postData));
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onResponseCompleted(client, response);
        });

    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kTimeoutSeconds);
    client->setTimeoutForRead(kTimeoutSeconds);
    client->send(request.get());

    if (GameScene_Base* scene = GameScene_Base::getInstance()) {
        scene->showLoadingMiniScreen();
        loadingShownOn = scene;
    }
}

void HttpClientHelper::onResponseCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    bool success = response && response->getResponseCode() == 200 && response->isSucceed();
    // A redirect's body is not the game server's answer to anything.
    const bool redirected =
        response && response->getResponseCode() >= 300 && response->getResponseCode() < 400;
    if (response && !redirected && !response->getResponseData().empty()) {
        const std::string body = response->getResponseDataString();
        parseReply(body, document);
        parseError = document.GetParseError();
        parseErrorOffset = document.GetErrorOffset();
        if (document.HasParseError()) {
            success = false;
        } else if (success && callback) {
            // Only an answer the server gave as a success reaches the handler: an error reply
            // is JSON too ({"error": ...}), and a handler that credits on its reply would pay
            // out for a refusal before the error dialog shows.
            callback(document);
        }
    }
    if (!success) {
        const std::string& tag =
            response && response->getHttpRequest() ? response->getHttpRequest()->getTag() : url;
        if (tag == Urls::UPDATE) {
            // The update handler takes its own failure branch on a null document.
            rapidjson::Document empty;
            if (callback) callback(empty);
        } else {
            openModalLayer_u00_error(COMMUNICATION_ERROR);
        }
    }
    // Only the scene that counted this request uncounts it; a scene entered meanwhile never did.
    if (loadingShownOn && GameScene_Base::getInstance() == loadingShownOn.get())
        loadingShownOn->hideLoadingMiniScreen();
    delete this;
}

void HttpClientHelper::openModalLayer_u00_error(const std::string& message) {
    // One line for whoever watches the program (the end-to-end runs do): the player sees the
    // dialog.
    std::fputs(GameScene_Base::getInstance()
                   ? "quorvel: communication error; the error dialog leads back to the title\n"
                   : "quorvel: communication error with no scene on screen\n",
               stderr);
    ModalLayer_u00_error::openOnCurrentScene(message);
}
