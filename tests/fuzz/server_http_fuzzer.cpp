// The stand-in server's whole request handling, as the listener hands it a request once it is
// whole: method, path, query, headers and body through the game API, the Parlo pages and
// service calls, the web pages and the avatars, over a seeded demo world. Every request is
// answered with a status and a body (JSON for every refusal of the API), never a crash, a hang
// or a thrown exception.
//
// Input: "METHOD PATH[?QUERY]" on the first line, then header lines "Name: value" up to an
// empty line, then the body.
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/GameServer.h"
#include "server/HttpExchange.h"

namespace {

server::GameServer& gameServer() {
    static std::unique_ptr<server::GameServer> instance = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("server-http-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        server::ServerOptions options;
        options.dbPath = (dir / "server.db").string();
        options.seedDemo = true;
        options.pinnedAt = 1767225600;  // a fixed moment: every run sees the same week
        options.config.set("basic_user", "fuzz");
        options.config.set("basic_password", "fuzz-password");
        options.config.set("parlo_demo_password", "parlo-demo");
        return std::make_unique<server::GameServer>(std::move(options));
    }();
    return *instance;
}

std::string_view nextLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    server::HttpRequest req;
    const std::string_view first = nextLine(rest);
    const std::size_t space = first.find(' ');
    req.method = std::string(first.substr(0, space));
    std::string_view target = space == std::string_view::npos ? "/" : first.substr(space + 1);
    const std::size_t question = target.find('?');
    req.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) req.query = std::string(target.substr(question + 1));
    while (!rest.empty()) {
        const std::string_view line = nextLine(rest);
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        req.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    req.body = std::string(rest);
    req.remoteAddress = "127.0.0.1";

    const server::HttpReply reply = gameServer().handle(req);
    if (reply.status < 100 || reply.status > 599) std::abort();
    // A refusal of the game API or of a service call always says why, in JSON.
    if (reply.status >= 400 && reply.contentType == server::kJsonType) {
        rapidjson::Document doc;
        doc.Parse(reply.body.c_str(), reply.body.size());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("error")) std::abort();
    }
    return 0;
}
