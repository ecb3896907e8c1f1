#pragma once
// One request and its reply as the server's handlers see them, with no socket in sight: the
// listener fills an HttpRequest once the request is whole, and writes the HttpReply back.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query, percent escapes decoded
    std::string query;   // the text after "?", still encoded
    HeaderList headers;
    std::string body;
    std::string remoteAddress;

    // The first header of that name (names compare without case); empty when absent.
    std::string header(std::string_view name) const;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    HeaderList headers;
};

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";

// The "error" code a refusal of this status carries when nothing more precise is known.
std::string refusalCode(int status);
// A JSON refusal {"error": code}.
HttpReply refusal(int status, std::string_view code);
// The reason phrase of a status line.
const char* reasonPhrase(int status);

}  // namespace server
