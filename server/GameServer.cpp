#include "server/GameServer.h"

#include <sodium.h>

#include <cstdio>
#include <stdexcept>

#include "server/DemoWorld.h"
#include "server/FormBody.h"
#include "server/JsonWriter.h"
#include "server/ParloDirectory.h"
#include "server/PngImage.h"
#include "server/WebPages.h"

namespace server {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

std::string base64(const std::string& in) {
    std::string out(sodium_base64_encoded_len(in.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(in.data()),
                      in.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

// A return address handed to the login pages must be the game's own scheme: the token is
// given to that address, and to no other.
std::string gameAddress(const std::string& candidate, const std::string& fallback) {
    const std::string scheme = "quorvel://";
    if (candidate.compare(0, scheme.size(), scheme) != 0) return fallback;
    for (char c : candidate)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\'')
            return fallback;
    return candidate;
}

struct Returns {
    std::string success, error, cancel;
};

Returns returnsFrom(const httplib::Request& req, const std::optional<FormBody>& form) {
    auto pick = [&](const char* name) -> std::string {
        if (form) {
            if (auto v = form->get(name)) return *v;
            return {};
        }
        return req.has_param(name) ? req.get_param_value(name) : std::string();
    };
    return {gameAddress(pick("x-success"), "quorvel://authAcceptTranslation"),
            gameAddress(pick("x-error"), "quorvel://translationError"),
            gameAddress(pick("x-cancel"), "quorvel://cancel")};
}

std::string loginForm(const Returns& r, const std::string& message) {
    std::string body = "<section><h2>Parlo にログイン</h2>";
    if (!message.empty()) body += "<p class=\"error\">" + htmlEscape(message) + "</p>";
    body +=
        "<form method=\"post\" action=\"/parlo/auth\">"
        "<p>ユーザーID<br><input name=\"user_id\" autocomplete=\"username\"></p>"
        "<p>パスワード<br><input name=\"password\" type=\"password\" "
        "autocomplete=\"current-password\"></p>";
    body += "<input type=\"hidden\" name=\"x-success\" value=\"" + htmlEscape(r.success) + "\">";
    body += "<input type=\"hidden\" name=\"x-error\" value=\"" + htmlEscape(r.error) + "\">";
    body += "<input type=\"hidden\" name=\"x-cancel\" value=\"" + htmlEscape(r.cancel) + "\">";
    body +=
        "<p class=\"buttons\"><button class=\"button\" "
        "type=\"submit\">ログイン</button></p></form></section>";
    body += "<p class=\"buttons\"><a class=\"button\" href=\"" + htmlEscape(r.cancel) +
            "\">キャンセル</a></p>";
    return honeyPage("Parlo", body);
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

GameServer::GameServer(ServerOptions options)
    : options_(std::move(options)), db_(options_.dbPath), api_(db_, clock_, options_.config) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
    if (options_.startAt) clock_.startAt(*options_.startAt);
    if (options_.pinnedAt) clock_.pin(*options_.pinnedAt);
    const std::string user = options_.config.get("basic_user");
    const std::string password = options_.config.get("basic_password");
    if (user.empty() || password.empty())
        std::fprintf(stderr,
                     "quorvel-server: basic_user/basic_password not configured; every API call is "
                     "refused\n");
    else
        expectedAuth_ = "Basic " + base64(user + ":" + password);
    if (options_.seedDemo) seedDemoWorld(db_, clock_, options_.config);
    routes();
}

GameServer::~GameServer() {
    stop();
}

bool GameServer::authorized(const httplib::Request& req) const {
    if (expectedAuth_.empty()) return false;
    const std::string got = req.get_header_value("Authorization");
    if (got.size() != expectedAuth_.size()) return false;
    return sodium_memcmp(got.data(), expectedAuth_.data(), got.size()) == 0;
}

void GameServer::routes() {
    http_.set_payload_max_length(64 * 1024);
    http_.set_tcp_nodelay(true);  // small JSON replies must not wait for delayed ACKs
    http_.set_read_timeout(10, 0);
    http_.set_write_timeout(10, 0);

    auto unauthorized = [](httplib::Response& res) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"quorvel\"");
        res.set_content(errorJson("unauthorized"), kJson);
    };

    http_.Post(R"(/common/api/([A-Za-z]+)/quorvel\.json)",
               [this, unauthorized](const httplib::Request& req, httplib::Response& res) {
                   if (!authorized(req)) return unauthorized(res);
                   const ApiReply r = api_.handle(req.matches[1], req.body);
                   res.status = r.status;
                   res.set_content(r.body, kJson);
               });
    http_.Post(R"(/common/api/.*)",
               [this, unauthorized](const httplib::Request& req, httplib::Response& res) {
                   if (!authorized(req)) return unauthorized(res);
                   res.status = 404;
                   res.set_content(errorJson("unknown_endpoint"), kJson);
               });

    // Parlo: the cooperation page, the login page the game opens, and the service API the
    // game server side uses (token check and revocation, contacts, the message log).
    http_.Get("/parlo/inapp/coop.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            honeyPage(
                "Parlo 連携",
                "<section><h2>Quorvel と連携</h2><p>Quorvel があなたのプロフィールと友だちリストを"
                "利用します。</p></section><p class=\"buttons\"><a class=\"button\" "
                "href=\"/parlo/auth\">ログインして連携</a></p>"),
            kHtml);
    });
    http_.Get("/parlo/auth", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(loginForm(returnsFrom(req, std::nullopt), {}), kHtml);
    });
    http_.Post("/parlo/auth", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        const auto form = FormBody::parse(req.body);
        if (!form) {
            res.status = 400;
            res.set_content(loginForm(returnsFrom(req, FormBody{}), "入力が正しくありません"),
                            kHtml);
            return;
        }
        const Returns r = returnsFrom(req, form);
        const std::string user = form->get("user_id").value_or("");
        const std::string password = form->get("password").value_or("");
        std::string token;
        {
            std::lock_guard<std::mutex> lock(db_.mutex());
            ParloDirectory parlo(db_);
            if (!user.empty() && parlo.checkPassword(user, password))
                token = parlo.issueToken(user, clock_.now());
        }
        if (token.empty()) {
            res.status = 403;
            res.set_content(loginForm(r, "ユーザーIDかパスワードが違います"), kHtml);
            return;
        }
        const std::string back =
            r.success + (r.success.find('?') == std::string::npos ? "?" : "&") + "token=" + token;
        res.set_content(
            honeyPage("Parlo",
                      "<section><h2>ログインしました</h2><p>ゲームにもどって続けてください。</p>"
                      "</section><p class=\"buttons\"><a class=\"button\" href=\"" +
                          htmlEscape(back) + "\">ゲームにもどる</a></p>"),
            kHtml);
    });

    auto parloApi = [this, unauthorized](const char* path, auto body) {
        http_.Post(path,
                   [this, unauthorized, body](const httplib::Request& req, httplib::Response& res) {
                       if (!authorized(req)) return unauthorized(res);
                       const auto form = FormBody::parse(req.body);
                       if (!form) {
                           res.status = 400;
                           res.set_content(errorJson("malformed_body"), kJson);
                           return;
                       }
                       std::lock_guard<std::mutex> lock(db_.mutex());
                       ParloDirectory parlo(db_);
                       try {
                           body(*form, parlo, res);
                       } catch (const std::exception&) {
                           res.status = 500;
                           res.set_content(errorJson("internal"), kJson);
                       }
                   });
    };
    parloApi("/parlo/api/token",
             [](const FormBody& f, ParloDirectory& parlo, httplib::Response& res) {
                 const auto user = parlo.userForToken(f.get("token").value_or(""));
                 JsonWriter w;
                 w.beginObject()
                     .key("valid")
                     .boolean(user.has_value())
                     .key("user_id")
                     .textOrNull(user)
                     .endObject();
                 res.set_content(w.str(), kJson);
             });
    // The desktop stand-in for the messenger app: it asks for the account's credentials itself
    // and hands the token straight to the game.
    parloApi("/parlo/api/login",
             [this](const FormBody& f, ParloDirectory& parlo, httplib::Response& res) {
                 const std::string user = f.get("user_id").value_or("");
                 if (user.empty() || !parlo.checkPassword(user, f.get("password").value_or(""))) {
                     res.status = 403;
                     res.set_content(errorJson("bad_credentials"), kJson);
                     return;
                 }
                 JsonWriter w;
                 w.beginObject().field("token", parlo.issueToken(user, clock_.now())).endObject();
                 res.set_content(w.str(), kJson);
             });
    parloApi("/parlo/api/revoke",
             [](const FormBody& f, ParloDirectory& parlo, httplib::Response& res) {
                 parlo.revoke(f.get("token").value_or(""));
                 res.set_content("{}", kJson);
             });
    parloApi("/parlo/api/contacts",
             [](const FormBody& f, ParloDirectory& parlo, httplib::Response& res) {
                 JsonWriter w;
                 w.beginArray();
                 for (const auto& c : parlo.contacts(f.get("user_id").value_or(""))) {
                     w.beginObject()
                         .field("user_id", c.userId)
                         .key("display_name")
                         .textOrNull(c.displayName);
                     w.field("image_url", c.imageUrl).endObject();
                 }
                 w.endArray();
                 res.set_content(w.str(), kJson);
             });
    parloApi("/parlo/api/messages", [this](const FormBody& f, ParloDirectory&,
                                           httplib::Response& res) {
        Statement st(db_.handle(),
                     "SELECT id, from_user, to_user, kind, text, url_parameter, image_url, sent_at "
                     "FROM parlo_messages "
                     "WHERE to_user = ?1 OR from_user = ?1 ORDER BY id");
        st.bind(1, f.get("user_id").value_or(""));
        JsonWriter w;
        w.beginArray();
        while (st.step()) {
            w.beginObject()
                .key("id")
                .integer(st.getInt(0))
                .field("from", st.getText(1))
                .field("to", st.getText(2));
            w.field("kind", st.getText(3))
                .field("text", st.getText(4))
                .field("url_parameter", st.getText(5));
            w.field("image_url", st.getText(6)).key("sent_at").integer(st.getInt(7)).endObject();
        }
        w.endArray();
        res.set_content(w.str(), kJson);
    });

    // Avatars are drawn for every Parlo account; an unknown id is not found.
    http_.Get(R"(/avatar/([A-Za-z0-9_\-]+)(\.png)?)",
              [this](const httplib::Request& req, httplib::Response& res) {
                  const std::string id = req.matches[1];
                  bool known = false;
                  {
                      std::lock_guard<std::mutex> lock(db_.mutex());
                      known = ParloDirectory(db_).profile(id).has_value();
                  }
                  if (!known) {
                      res.status = 404;
                      res.set_content("not found", "text/plain");
                      return;
                  }
                  res.set_content(avatarPng(id), "image/png");
              });
    http_.Get("/static/icon.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(iconPng(), "image/png");
    });

    http_.Get(R"(/(news|help|campaign|agreement|certification|offerwall)(/|/index\.html)?)",
              [](const httplib::Request& req, httplib::Response& res) {
                  res.set_content(gamePage(std::string(req.matches[1])), kHtml);
              });
    // The addresses the game's configuration names for news, help and the store pages.
    for (const auto& [path, page] :
         std::vector<std::pair<std::string, std::string>>{{"/quorvel/news", "news"},
                                                          {"/quorvel/faq", "help"},
                                                          {"/store/parlo", "store_parlo"},
                                                          {"/store/line", "store_line"}}) {
        http_.Get(path, [page = page](const httplib::Request&, httplib::Response& res) {
            res.set_content(gamePage(page), kHtml);
        });
    }
    http_.Get("/share", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(gamePage("share"), kHtml);
    });
    http_.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(gamePage("index"), kHtml);
    });

    if (!options_.webDir.empty() && !http_.set_mount_point("/", options_.webDir))
        throw std::runtime_error("--web-dir: not a directory: " + options_.webDir);
}

int GameServer::bind() {
    if (!options_.allowRemote && !isLoopbackHost(options_.host))
        throw std::runtime_error("refusing to listen on " + options_.host +
                                 " (loopback only without --allow-remote)");
    if (options_.port == 0) {
        port_ = http_.bind_to_any_port(options_.host);
    } else {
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
    thread_ = std::thread([this] { run(); });
    return p;
}

void GameServer::stop() {
    http_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace server
