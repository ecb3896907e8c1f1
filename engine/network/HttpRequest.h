#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request, filled in by the caller and handed to HttpClient::send. Requests and
// responses are intrusively reference-counted (engine::Ref): the client retains the request
// until its reply has been delivered, so a caller may drop its own reference right after
// send(). Reference counts are only touched on the main thread; the transfer thread works on
// a copy of the request's fields.
class HttpRequest : public Ref {
  public:
    // The numbering is part of the game's contract (4 = not set yet).
    enum class Type { Get = 0, Post = 1, Put = 2, Delete = 3, Unknown = 4 };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static RefPtr<HttpRequest> create() { return makeRef<HttpRequest>(); }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    // Whole header lines, "Name: value".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(const char* data, std::size_t size) { body_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return body_; }
    // Whether a redirect reply (3xx with a Location) is followed to its new address. Off
    // unless asked for: a request that carries credentials or a body must not be replayed to
    // an address its sender never chose, so by default the 3xx reply itself is the answer.
    // Requests for public pages and pictures, which carry neither, may follow.
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }
    bool getFollowRedirects() const { return followRedirects_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    // Runs on the main thread once the transfer has ended, successfully or not.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

  private:
    Type type_ = Type::Unknown;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    bool followRedirects_ = false;
    Callback callback_;
};

}  // namespace engine
