/*
 * Puts the game API, the Parlo service, the web pages and the avatars behind one HTTP listener.
 * The constructor prepares clock, credentials, optional demo data and routes; binding and serving
 * come afterwards, either on the caller's thread or on a background one. For each routed request
 * the listener copies the library's request into a plain HttpRequest, passes it to handle(), which
 * picks the branch by path, and copies the reply back. Refusals made before that point, such as an
 * oversized body, are given the same JSON shape here.
 */
#include "server/GameServer.h"

#include <sodium.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "server/DemoWorld.h"
#include "server/JsonWriter.h"
#include "server/ParloDirectory.h"
#include "server/PngImage.h"
#include "server/WebPages.h"

namespace server {
namespace {

std::string base64(const std::string& in) {
    // The length libsodium reports includes room for a terminating NUL, which the encoder writes
    // and pop_back removes: "a:b" takes 5 bytes and leaves the 4 characters "YTpi".
    std::string out(sodium_base64_encoded_len(in.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(in.data()),
                      in.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool isWord(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

HttpReply unauthorizedReply() {
    HttpReply r = refusal(401, "unauthorized");
    // HTTP requires a 401 reply to name the authentication scheme the client should use.
    r.headers.emplace_back("WWW-Authenticate", "Basic realm=\"quorvel\"");
    return r;
}

HttpReply content(std::string body, const char* type) {
    HttpReply r;
    r.body = std::move(body);
    r.contentType = type;
    return r;
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Members initialise in the order the class declares them, so options_ must stay first: the
// database, API, limiter and listener all read from it after the argument has been moved away. The
// API also holds references to the database and clock declared before it.
GameServer::GameServer(ServerOptions options)
    : options_(std::move(options)),
      db_(options_.dbPath),
      api_(db_, clock_, options_.config),
      limiter_(options_.logins),
      http_(options_.http) {
    // Must come before the other libsodium calls. A negative result means failure; a repeated
    // initialisation returns 1 and passes.
    if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
    if (options_.startAt) clock_.startAt(*options_.startAt);
    if (options_.pinnedAt) clock_.pin(*options_.pinnedAt);
    const std::string user = options_.config.get("basic_user");
    const std::string password = options_.config.get("basic_password");
    // A missing credential does not stop the server: expectedAuth_ stays empty, authorized() then
    // refuses each call, and the pages that need no credentials are still served.
    if (user.empty() || password.empty())
        std::fprintf(stderr,
                     "quorvel-server: basic_user/basic_password not configured; every API call is "
                     "refused\n");
    else
        expectedAuth_ = "Basic " + base64(user + ":" + password);
    // Comes after the clock has been started or pinned, because the seeding is handed that clock.
    if (options_.seedDemo) seedDemoWorld(db_, clock_, options_.config);
    listen();
}

GameServer::~GameServer() {
    // Joins the background thread if there is one; destroying a std::thread that is still joinable
    // would end the process.
    stop();
}

bool GameServer::authorized(const HttpRequest& req) const {
    if (expectedAuth_.empty()) return false;
    const std::string got = req.header("Authorization");
    // sodium_memcmp takes a single length for both buffers, so the sizes must match before it
    // runs. It compares in constant time, unlike ==, which may stop at the first difference.
    if (got.size() != expectedAuth_.size()) return false;
    return sodium_memcmp(got.data(), expectedAuth_.data(), got.size()) == 0;
}

// Branches run from the most specific prefix to the general page lookup. In the two API branches
// the method is checked before the credentials, so a GET there answers 405 whether or not it is
// authorized.
HttpReply GameServer::handle(const HttpRequest& req) {
    const std::string& path = req.path;
    const bool get = req.method == "GET" || req.method == "HEAD";
    const bool post = req.method == "POST";
    try {
        if (startsWith(path, "/common/api/")) {
            if (!post) return refusal(405, "method_not_allowed");
            if (!authorized(req)) return unauthorizedReply();
            // /common/api/<piece>/quorvel.json
            const std::string_view rest = std::string_view(path).substr(12);
            const std::string_view suffix = "/quorvel.json";
            // The suffix carries its own slash and the piece must not be empty:
            // "login/quorvel.json" leaves "login", while "/quorvel.json" is exactly the suffix and
            // answers 404.
            if (rest.size() <= suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix)
                return refusal(404, "unknown_endpoint");
            const std::string_view piece = rest.substr(0, rest.size() - suffix.size());
            // Letters alone are accepted, so a piece with a further slash, such as "a/login", is
            // refused before it reaches the endpoint table.
            if (!isWord(piece)) return refusal(404, "unknown_endpoint");
            const ApiReply r = api_.handle(std::string(piece), req.body);
            HttpReply out;
            out.status = r.status;
            out.body = r.body;
            return out;
        }
        if (path == "/parlo/auth") {
            if (get) return loginPage(req);
            if (post) return loginPost(req);
            return refusal(405, "method_not_allowed");
        }
        if (startsWith(path, "/parlo/api/")) {
            if (!post) return refusal(405, "method_not_allowed");
            if (!authorized(req)) return unauthorizedReply();
            return parloApi(path.substr(11), req);
        }
        // The page is looked up before the method is judged, so a POST to an unknown path answers
        // 404 and a POST to an existing page answers 405.
        HttpReply page = pageOrNotFound(path);
        if (!get && page.status != 404) return refusal(405, "method_not_allowed");
        return page;
    } catch (const std::exception&) {
        return refusal(500, "internal");
    }
}

HttpReply GameServer::pageOrNotFound(const std::string& path) {
    if (path == "/parlo/inapp/coop.php")
        return content(
            honeyPage(
                "Parlo 連携",
                "<section><h2>Quorvel と連携</h2><p>Quorvel があなたのプロフィールと友だちリストを"
                "利用します。</p></section><p class=\"buttons\"><a class=\"button\" "
                "href=\"/parlo/auth\">ログインして連携</a></p>"),
            kHtmlType);
    if (startsWith(path, "/avatar/")) return avatar(path.substr(8));
    if (path == "/static/icon.png") return content(iconPng(), "image/png");
    for (const char* name :
         {"news", "help", "campaign", "agreement", "certification", "offerwall"}) {
        const std::string base = std::string("/") + name;
        // Three spellings lead to the same page: "/news", "/news/" and "/news/index.html".
        if (path == base || path == base + "/" || path == base + "/index.html")
            return content(gamePage(name), kHtmlType);
    }
    // The addresses the game's configuration names for news, help and the store pages.
    static const std::pair<const char*, const char*> fixed[] = {
        {"/quorvel/news", "news"},     {"/quorvel/faq", "help"}, {"/store/parlo", "store_parlo"},
        {"/store/line", "store_line"}, {"/share", "share"},      {"/", "index"}};
    // These match exactly, so "/quorvel/news/" with a trailing slash falls through to the 404.
    for (const auto& [at, page] : fixed)
        if (path == at) return content(gamePage(page), kHtmlType);
    return refusal(404, "not_found");
}

// Avatars are drawn for every Parlo account; an unknown id is not found.
HttpReply GameServer::avatar(const std::string& rest) {
    std::string id = rest;
    // "anna.png" and "anna" name the same avatar. A bare ".png" is too short to be stripped and
    // then fails the character test because of its dot.
    if (id.size() > 4 && id.compare(id.size() - 4, 4, ".png") == 0) id.resize(id.size() - 4);
    bool plain = !id.empty();
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            plain = false;
    bool known = false;
    // The database is asked only about a well-formed id. The image is drawn after the read has
    // returned, so drawing does not prolong it.
    if (plain) db_.read([&] { known = ParloDirectory(db_).profile(id).has_value(); });
    if (!known) return refusal(404, "unknown_avatar");
    return content(avatarPng(id), "image/png");
}

void GameServer::listen() {
    http_.set_tcp_nodelay(true);  // small JSON replies must not wait for delayed ACKs

    // Shared by the GET and POST routes, which each keep a copy. It captures this, which stays
    // valid because the listener is a member of the same object and the destructor stops it first.
    auto answer = [this](const httplib::Request& req, std::string body, httplib::Response& res) {
        HttpRequest q;
        q.method = req.method;
        q.path = req.path;
        // The query is cut from the raw target because req.path no longer contains it; this keeps
        // its escapes undecoded, as HttpRequest promises.
        if (const auto at = req.target.find('?'); at != std::string::npos)
            q.query = req.target.substr(at + 1);
        q.headers.assign(req.headers.begin(), req.headers.end());
        q.body = std::move(body);
        q.remoteAddress = req.remote_addr;
        const HttpReply r = handle(q);
        res.status = r.status;
        for (const auto& [k, v] : r.headers) res.set_header(k, v);
        res.set_content(r.body, r.contentType);
    };
    // The library also sends HEAD requests through its GET routes, which is why handle() accepts
    // both methods.
    http_.Get(".*", [answer](const httplib::Request& req, httplib::Response& res) {
        answer(req, {}, res);
    });
    // Bodies are read here rather than by the library, so that the server's own limit holds
    // for every encoding (the library would refuse any form body above a few kilobytes).
    const size_t maxBody = options_.http.maxBodyBytes;
    http_.Post(".*", [answer, maxBody](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        const bool whole = reader([&](const char* data, size_t n) {
            // Tested before appending, so the buffer never grows past the limit. With a limit of
            // 100 and 90 bytes held, a chunk of 10 is accepted and a chunk of 11 ends the read.
            if (body.size() + n > maxBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
        if (!whole) {
            BoundedHttpServer::closeAfterReply();  // the rest of the body is still unread
            // The reader reports just success or failure, so the cause is worked out here: our own
            // limit first, then a timeout noted by the listener, and otherwise a broken body.
            const int status =
                tooLarge                                                                  ? 413
                : BoundedHttpServer::currentFault() == BoundedHttpServer::Fault::TimedOut ? 408
                                                                                          : 400;
            res.status = status;
            res.set_content(errorJson(refusalCode(status)), kJsonType);
            return;
        }
        answer(req, std::move(body), res);
    });
    // A declared body over the limit is refused before any of it is read (the library would
    // read and drop all of it first).
    http_.set_pre_routing_handler([maxBody](const httplib::Request& req, httplib::Response& res) {
        const std::string length = req.get_header_value("Content-Length");
        // Without a declared length there is nothing to judge yet; the count kept while reading
        // the body applies the limit instead.
        if (length.empty()) return httplib::Server::HandlerResponse::Unhandled;
        size_t declared = 0;
        const auto [end, ec] =
            std::from_chars(length.data(), length.data() + length.size(), declared);
        if (ec == std::errc() && end == length.data() + length.size() && declared <= maxBody)
            return httplib::Server::HandlerResponse::Unhandled;
        BoundedHttpServer::closeAfterReply();
        // A number too large for size_t, say thirty digits, is still a length over the limit and
        // answers 413, while text that does not start with a digit answers 400.
        const int status = ec == std::errc::result_out_of_range || ec == std::errc() ? 413 : 400;
        res.status = status;
        res.set_content(errorJson(refusalCode(status)), kJsonType);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Every refusal the library makes by itself gets the same JSON body as the server's own.
    http_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // A reply that already has a body was written by one of the handlers here, and its
            // more precise error code must be kept.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            // A recorded fault replaces the library's status with a more exact one; with no fault
            // the library's own status stands and selects the code.
            switch (BoundedHttpServer::currentFault()) {
                case BoundedHttpServer::Fault::HeadTooLarge:
                    res.status = 431;
                    break;
                case BoundedHttpServer::Fault::RequestLineTooLong:
                    res.status = 414;
                    break;
                case BoundedHttpServer::Fault::TimedOut:
                    res.status = 408;
                    break;
                case BoundedHttpServer::Fault::None:
                    break;
            }
            // Whatever the library refused may have left bytes of the request unread.
            BoundedHttpServer::closeAfterReply();
            res.set_content(errorJson(refusalCode(res.status)), kJsonType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Last resort for what handle() lets through, since its own catch covers just types derived
    // from std::exception.
    http_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content(errorJson("internal"), kJsonType);
        });

    // An empty directory setting mounts nothing. The library tries mounted files before the GET
    // routes, so a file there takes the place of a built-in page at the same path.
    if (!options_.webDir.empty() && !http_.set_mount_point("/", options_.webDir))
        throw std::runtime_error("--web-dir: not a directory: " + options_.webDir);
}

int GameServer::bind() {
    // Checked before a socket is opened, so a refused host never listens even briefly.
    if (!options_.allowRemote && !isLoopbackHost(options_.host))
        throw std::runtime_error("refusing to listen on " + options_.host +
                                 " (loopback only without --allow-remote)");
    if (options_.port == 0) {
        port_ = http_.bind_to_any_port(options_.host);
    } else {
        // This call reports just success or failure, unlike the any-port call, which returns the
        // chosen port or a negative value. Mapping failure to -1 lets one test below serve both.
        port_ = http_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + options_.host + ":" +
                                 std::to_string(options_.port));
    return port_;
}

void GameServer::run() {
    http_.listen_after_bind();
}

int GameServer::start() {
    const int p = bind();
    // Reset before the thread exists; doing it later could erase the mark of a listener that had
    // already ended and leave the loop below waiting forever.
    listenerEnded_ = false;
    thread_ = std::thread([this] {
        run();
        listenerEnded_ = true;
    });
    // A stop() before the listener runs would find nothing to stop and leave it running for
    // good: return only once it runs (or has already given up).
    while (!http_.is_running() && !listenerEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return p;
}

void GameServer::stop() {
    // Stopping must come before joining, because the thread ends only when run() returns. With no
    // background thread the join is skipped, which also makes a second call harmless, as when the
    // destructor follows an explicit stop.
    http_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace server
