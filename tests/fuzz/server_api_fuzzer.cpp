// The stand-in server's request handling without its sockets: the endpoint piece and form body
// through the game API's dispatcher, over a seeded demo world in memory, and the fields the
// Parlo service reads through its directory. Every request is answered with a status and a JSON
// body (or is refused with one), never a crash, a hang or a thrown exception.
//
// Input: the piece up to the first newline, then the body. A piece "parlo/<name>" goes to the
// Parlo service's reads instead; "page/<name>" to the game's page texts.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/Clock.h"
#include "server/Config.h"
#include "server/Database.h"
#include "server/DemoWorld.h"
#include "server/FormBody.h"
#include "server/GameApi.h"
#include "server/ParloDirectory.h"
#include "server/WebPages.h"

namespace {

struct World {
    server::Config config = server::Config::withDefaults();
    server::Clock clock;
    server::Database db{":memory:"};
    std::unique_ptr<server::GameApi> api;

    World() {
        clock.pin(1767225600);  // a fixed moment: every run sees the same week
        server::seedDemoWorld(db, clock, config);
        api = std::make_unique<server::GameApi>(db, clock, config);
    }
};

World& world() {
    static World w;
    return w;
}

void parlo(World& w, std::string_view name, const server::FormBody& f) {
    std::lock_guard<std::mutex> lock(w.db.mutex());
    server::ParloDirectory directory(w.db);
    const std::string token = f.get("token").value_or("");
    const std::string user = f.get("user_id").value_or("");
    volatile std::size_t sink = 0;
    if (name == "token") {
        if (auto id = directory.userForToken(token)) sink = sink + id->size();
    } else if (name == "contacts") {
        for (const auto& c : directory.contacts(user)) sink = sink + c.userId.size();
    } else if (name == "profile") {
        if (auto p = directory.profile(user)) sink = sink + p->imageUrl.size();
        sink = sink + directory.isContact(user, f.get("other").value_or(""));
    } else if (name == "revoke") {
        directory.revoke(token);
    }
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string piece(input.substr(0, newline));
    const std::string body(newline == std::string_view::npos ? std::string_view()
                                                             : input.substr(newline + 1));
    World& w = world();

    if (piece.starts_with("parlo/")) {
        if (auto form = server::FormBody::parse(body)) parlo(w, piece.substr(6), *form);
        return 0;
    }
    if (piece.starts_with("page/")) {
        volatile std::size_t sink = server::gamePage(piece.substr(5)).size();
        sink = sink + server::htmlEscape(body).size();
        (void)sink;
        return 0;
    }

    const server::ApiReply reply = w.api->handle(piece, body);
    if (reply.status < 200 || reply.status > 599) std::abort();
    rapidjson::Document json;
    json.Parse(reply.body.c_str(), reply.body.size());
    if (json.HasParseError() || !json.IsObject()) std::abort();
    if (reply.status != 200 && !json.HasMember("error")) std::abort();
    return 0;
}
