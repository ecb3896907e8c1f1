#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/network/HttpRequest.h"

class GameScene_Base;

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// One request to the game server: created on the heap by its caller, filled in, sent once,
// and deleted by its own reply handler once the reply has been dealt with. It adds the Basic
// authorization header, keeps the small loading screen up while it is pending, parses the
// reply as JSON for the callback, and sends the player back to the title through the error
// dialog when the exchange failed.
class HttpClientHelper {
  public:
    using Type = engine::HttpRequest::Type;
    using Callback = std::function<void(rapidjson::Document&)>;

    static constexpr const char* COMMUNICATION_ERROR = "通信エラーです。\nタイトル画面に戻ります。";
    static constexpr int kTimeoutSeconds = 10;

    HttpClientHelper(Type type, const std::string& url);
    virtual ~HttpClientHelper();
    HttpClientHelper(const HttpClientHelper&) = delete;
    HttpClientHelper& operator=(const HttpClientHelper&) = delete;

    void setRequestType(Type type) { requestType = type; }
    HttpClientHelper* setUrl(const std::string& value);
    // The text must stay valid until send() returns; send() copies it into the request.
    HttpClientHelper* setPostData(const char* data);
    HttpClientHelper* setCallback(Callback value);
    HttpClientHelper* addHeader(const std::string& line);

    void send();
    void onResponseCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    static void openModalLayer_u00_error(const std::string& message);
    // The reply body as JSON (UTF-8); false when it is not JSON.
    static bool parseReply(const std::string& body, rapidjson::Document& into);

  private:
    engine::RefPtr<engine::HttpRequest> request;
    Type requestType;
    std::string url;
    std::vector<std::string> headers;
    const char* postData = "";
    Callback callback;
    rapidjson::Document document;
    rapidjson::ParseErrorCode parseError = rapidjson::kParseErrorNone;
    std::size_t parseErrorOffset = 0;
    // The scene whose small loading screen counts this request, held until the reply.
    engine::RefPtr<GameScene_Base> loadingShownOn;
};
