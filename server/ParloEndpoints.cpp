// The Parlo stand-in's login page and service API.
#include "server/FormBody.h"
#include "server/GameServer.h"
#include "server/JsonWriter.h"
#include "server/ParloDirectory.h"
#include "server/WebPages.h"

namespace server {
namespace {

// A return address handed to the login pages must be the game's own scheme: the token is
// given to that address, and to no other.
std::string gameAddress(const std::string& candidate, const std::string& fallback) {
    const std::string scheme = "quorvel://";
    // The scheme must stand at the very start. An empty or shorter candidate compares unequal and
    // gets the fallback.
    if (candidate.compare(0, scheme.size(), scheme) != 0) return fallback;
    // Refuses spaces, control characters, quotes and angle brackets. The cast matters for bytes
    // from 0x80 up: where char is signed they would be negative and count as below the space.
    for (char c : candidate)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\'')
            return fallback;
    return candidate;
}

// The return addresses carried through the login pages. returnsFrom fills them with values
// gameAddress has passed; a default-made one is empty and suits only replies that show no page.
struct Returns {
    std::string success, error, cancel;
};

// Serves the query of the first page and the body of the posted form alike, so addresses coming
// back in hidden fields are checked again. A missing one is read as empty and becomes its
// fallback.
Returns returnsFrom(const FormBody& form) {
    auto pick = [&](const char* name) { return form.get(name).value_or(""); };
    return {gameAddress(pick("x-success"), "quorvel://authAcceptTranslation"),
            gameAddress(pick("x-error"), "quorvel://translationError"),
            gameAddress(pick("x-cancel"), "quorvel://cancel")};
}

HttpReply page(int status, std::string html) {
    HttpReply r;
    r.status = status;
    r.contentType = kHtmlType;
    r.body = std::move(html);
    // The page shown after a login holds a fresh token in its link, so browsers and caches are
    // told to keep no copy.
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
}

// Shows the form, with an error line when message is not empty. The addresses travel as hidden
// inputs because the server keeps nothing between showing the form and receiving it.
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

// Takes text that is already JSON; status and content type stay as HttpReply sets them.
HttpReply jsonReply(std::string body) {
    HttpReply r;
    r.body = std::move(body);
    return r;
}

// One refusal in two shapes: the form with a message for a browser, an error code for the API.
// Retry-After carries the limiter's wait in seconds. r is read only when asPage is true.
HttpReply tooManyAttempts(int64_t retryAfter, bool asPage, const Returns& r) {
    HttpReply out = asPage ? page(429, loginForm(r,
                                                 "ログインの失敗が続いたため、しばらく受け付け"
                                                 "ません。時間をおいてお試しください"))
                           : refusal(429, "too_many_attempts");
    out.headers.emplace_back("Retry-After", std::to_string(retryAfter));
    return out;
}

}  // namespace

// The login shared by the web form and the API. The limiter is asked first, so a refused attempt
// costs neither a read nor a hash; then come the stored hash, the check, and either a recorded
// failure or a new token. retryAfter is set for Limited and token for Accepted.
GameServer::LoginResult GameServer::logIn(const std::string& user, const std::string& password,
                                          const std::string& source) {
    LoginResult result;
    if (const int64_t wait = limiter_.refusedFor(user, source, clock_.now()); wait > 0) {
        result.outcome = Login::Limited;
        result.retryAfter = wait;
        return result;
    }
    std::optional<std::string> stored;
    // The stored hash is copied out so that the read has ended before the slow check begins. An
    // empty id skips both but still counts as a failure below, so blank attempts use up the
    // source's limit too.
    if (!user.empty()) db_.read([&] { stored = ParloDirectory(db_).passwordHash(user); });
    // The hash is checked with no lock held and no connection taken: it is slow on purpose.
    if (user.empty() || !ParloDirectory::verifyPassword(stored, password)) {
        // The clock is read anew because the check may have waited its turn; the failure is dated
        // when it is known.
        limiter_.failed(user, source, clock_.now());
        return result;
    }
    limiter_.succeeded(user);
    db_.runDurably([&] { result.token = ParloDirectory(db_).issueToken(user, clock_.now()); });
    // Set after the token is stored: if storing throws, no caller sees an accepted login.
    result.outcome = Login::Accepted;
    return result;
}

// Shows the empty form. The return addresses come from the query; a query that cannot be parsed is
// refused with the parser's reason.
HttpReply GameServer::loginPage(const HttpRequest& req) {
    std::string whyNot;
    const auto query = FormBody::parse(req.query, &whyNot);
    if (!query) return refusal(400, whyNot);
    return page(200, loginForm(returnsFrom(*query), {}));
}

HttpReply GameServer::loginPost(const HttpRequest& req) {
    const auto form = FormBody::parse(req.body);
    // With an unreadable body the posted addresses are lost, so an empty form supplies the
    // fallbacks.
    if (!form) return page(400, loginForm(returnsFrom(FormBody{}), "入力が正しくありません"));
    const Returns r = returnsFrom(*form);
    const LoginResult login = logIn(form->get("user_id").value_or(""),
                                    form->get("password").value_or(""), req.remoteAddress);
    if (login.outcome == Login::Limited) return tooManyAttempts(login.retryAfter, true, r);
    if (login.outcome == Login::Refused)
        return page(403, loginForm(r, "ユーザーIDかパスワードが違います"));
    const std::string back =
        r.success + (r.success.find('?') == std::string::npos ? "?" : "&") + "token=" + login.token;
    return page(
        200, honeyPage("Parlo",
                       "<section><h2>ログインしました</h2><p>ゲームにもどって続けてください。</p>"
                       "</section><p class=\"buttons\"><a class=\"button\" href=\"" +
                           htmlEscape(back) + "\">ゲームにもどる</a></p>"));
}

// Chooses the call by name after parsing the body. A branch either returns its own reply or fills
// w, which is sent at the end. Absent fields are read as empty strings, so a lookup without its
// field goes on with an empty value instead of being refused as malformed.
HttpReply GameServer::parloApi(const std::string& name, const HttpRequest& req) {
    std::string whyNot;
    const auto form = FormBody::parse(req.body, &whyNot);
    if (!form) return refusal(400, whyNot);
    const FormBody& f = *form;
    JsonWriter w;
    if (name == "token") {
        std::optional<std::string> user;
        // A bad token is an ordinary answer here, not an error: valid is false and user_id is
        // null.
        db_.read([&] { user = ParloDirectory(db_).userForToken(f.get("token").value_or("")); });
        w.beginObject().key("valid").boolean(user.has_value()).key("user_id").textOrNull(user);
        w.endObject();
    } else if (name == "login") {
        // The desktop stand-in for the messenger app: it asks for the account's credentials
        // itself and hands the token straight to the game.
        const LoginResult login =
            logIn(f.get("user_id").value_or(""), f.get("password").value_or(""), req.remoteAddress);
        if (login.outcome == Login::Limited) return tooManyAttempts(login.retryAfter, false, {});
        if (login.outcome == Login::Refused) return refusal(403, "bad_credentials");
        w.beginObject().field("token", login.token).endObject();
    } else if (name == "revoke") {
        // The reply is the same whether or not the token existed, so a client may repeat the call.
        db_.runDurably([&] { ParloDirectory(db_).revoke(f.get("token").value_or("")); });
        return jsonReply("{}");
    } else if (name == "contacts") {
        // Copied out of the read first; the JSON is built after it has ended.
        std::vector<ParloProfile> contacts;
        db_.read([&] { contacts = ParloDirectory(db_).contacts(f.get("user_id").value_or("")); });
        w.beginArray();
        for (const auto& c : contacts) {
            w.beginObject()
                .field("user_id", c.userId)
                .key("display_name")
                .textOrNull(c.displayName);
            w.field("image_url", c.imageUrl).endObject();
        }
        w.endArray();
    } else if (name == "messages") {
        db_.read([&] {
            Statement st(
                db_.handle(),
                "SELECT id, from_user, to_user, kind, text, url_parameter, image_url, sent_at "
                "FROM parlo_messages WHERE to_user = ?1 OR from_user = ?1 ORDER BY id");
            // ?1 stands twice in the query, so this one bind covers both directions: user a sees a
            // to b and c to a, but not b to c.
            st.bind(1, f.get("user_id").value_or(""));
            w.beginArray();
            while (st.step()) {
                w.beginObject().key("id").integer(st.getInt(0)).field("from", st.getText(1));
                w.field("to", st.getText(2)).field("kind", st.getText(3));
                w.field("text", st.getText(4)).field("url_parameter", st.getText(5));
                w.field("image_url", st.getText(6)).key("sent_at").integer(st.getInt(7));
                w.endObject();
            }
            w.endArray();
        });
    } else {
        return refusal(404, "unknown_endpoint");
    }
    return jsonReply(w.str());
}

}  // namespace server
