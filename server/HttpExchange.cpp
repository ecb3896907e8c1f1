/*
 * Small helpers around the plain request and reply types: a header lookup, the mapping from HTTP
 * status to error code and reason phrase, and the building of a JSON refusal. They keep no state,
 * and the fixed texts live in the two switches.
 */
#include "server/HttpExchange.h"

#include <strings.h>

#include "server/JsonWriter.h"

namespace server {

std::string HttpRequest::header(std::string_view name) const {
    // Comparing sizes first keeps strncasecmp inside both buffers and stops "Host" from matching
    // "Hostname". An absent header and one with an empty value look the same to the caller.
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return {};
}

std::string refusalCode(int status) {
    switch (status) {
        case 400:
            return "bad_request";
        case 401:
            return "unauthorized";
        case 403:
            return "forbidden";
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 408:
            return "request_timeout";
        case 413:
            return "body_too_large";
        case 414:
            return "request_line_too_long";
        case 416:
            return "range_not_satisfiable";
        case 429:
            return "too_many_attempts";
        case 431:
            return "headers_too_large";
        case 500:
            return "internal";
        case 503:
            return "unavailable";
        default:
            // A status without a code of its own still gets a usable one: 418 gives "http_418".
            return "http_" + std::to_string(status);
    }
}

HttpReply refusal(int status, std::string_view code) {
    // The content type is left at the HttpReply default, which is already JSON.
    HttpReply r;
    r.status = status;
    r.body = errorJson(code);
    return r;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            // Statuses outside this short list, 404 among them, get this generic word. The results
            // are string literals, so callers need not free or copy them.
            return "Error";
    }
}

}  // namespace server
