/*
 * Runs one game endpoint: looks its name up in a table, parses the form body, calls the handler as
 * a database job and wraps the result in a status and JSON text. Helpers signal a refusal by
 * throwing ApiError, which travels out through the database call and becomes the reply in the
 * dispatcher. The other methods are shared lookups for the handlers: form fields, users, friends,
 * weekly bests and profile data.
 */
#include "server/GameApi.h"

#include <map>
#include <stdexcept>

#include "server/JsonWriter.h"

namespace server {

GameApi::GameApi(Database& db, Clock& clock, const Config& config)
    : db_(db), clock_(clock), parlo_(db), iconUrl_(config.get("icon_url")) {}

ApiReply GameApi::handle(const std::string& piece, const std::string& body) {
    using Handler = std::string (GameApi::*)(const FormBody&);
    // Endpoints that only read run beside the commit thread on a reader connection; the
    // others write and wait for their commit.
    struct Endpoint {
        Handler handler;
        // Chooses the database call that runs the handler, so an endpoint that gains a write must
        // have this changed to false in the table.
        bool readOnly;
    };
    static const std::map<std::string, Endpoint> handlers = {
        {"boot", {&GameApi::boot, true}},
        {"new", {&GameApi::newUser, false}},
        {"login", {&GameApi::login, false}},
        {"update", {&GameApi::update, true}},
        {"playUserList", {&GameApi::playUserList, true}},
        {"ranking", {&GameApi::ranking, true}},
        {"oldRanking", {&GameApi::oldRanking, true}},
        {"clear", {&GameApi::clear, false}},
        {"prize", {&GameApi::prize, false}},
        {"heart", {&GameApi::heart, false}},
        {"list", {&GameApi::list, false}},
        {"receive", {&GameApi::receive, false}},
        {"box", {&GameApi::box, false}},
        {"present", {&GameApi::present, false}},
        {"request", {&GameApi::request, false}},
        {"invitation", {&GameApi::invitation, false}},
    };
    const auto it = handlers.find(piece);
    // The name is checked before the body, so an unknown endpoint answers 404 even when its body
    // is malformed too.
    if (it == handlers.end()) return {404, errorJson("unknown_endpoint")};
    std::string whyNot;
    const auto form = FormBody::parse(body, &whyNot);
    if (!form) return {400, errorJson(whyNot)};
    try {
        std::string out;
        const Endpoint& e = it->second;
        const auto job = [&] { out = (this->*(e.handler))(*form); };
        if (e.readOnly)
            db_.read(job);
        else
            db_.runDurably(job);
        return {200, std::move(out)};
    } catch (const ApiError& e) {
        // ApiError does not derive from std::exception, so it needs this clause of its own; the
        // general one below would not catch it.
        return {e.status, errorJson(e.code)};
    } catch (const std::exception&) {
        return {500, errorJson("internal")};
    }
}

std::string GameApi::need(const FormBody& f, const char* name) {
    auto v = f.get(name);
    // An empty value counts as present: "x=" passes here, and it is the number conversion in the
    // callers that then answers "bad_x".
    if (!v) throw ApiError{400, std::string("missing_") + name};
    return *v;
}

int32_t GameApi::needInt(const FormBody& f, const char* name) {
    const auto v = FormBody::toInt32(need(f, name));
    if (!v) throw ApiError{400, std::string("bad_") + name};
    return *v;
}

std::optional<GameApi::User> GameApi::findUser(int64_t id) {
    Statement st(db_.handle(), "SELECT id, parlo_user_id, token_hash FROM users WHERE id = ?");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return User{st.getInt(0), st.getOptText(1), st.getOptText(2)};
}

GameApi::User GameApi::needUser(const FormBody& f, const char* name) {
    const auto id = FormBody::toId(need(f, name));
    if (!id) throw ApiError{400, std::string("bad_") + name};
    auto u = findUser(*id);
    if (!u) throw ApiError{404, "unknown_user"};
    return *u;
}

std::vector<GameApi::Friend> GameApi::friendsOf(const User& u) {
    std::vector<Friend> out;
    // A user without a Parlo account has no contacts to join on, and the dereference below relies
    // on this return.
    if (!u.parloId) return out;
    // The join on users keeps just those contacts who also have a game account, and the g.id
    // condition drops the user's own row.
    Statement st(
        db_.handle(),
        "SELECT g.id, p.user_id, p.display_name, p.image_url FROM parlo_contacts c "
        "JOIN parlo_users p ON p.user_id = c.contact JOIN users g ON g.parlo_user_id = c.contact "
        "WHERE c.owner = ? AND g.id <> ? ORDER BY g.id");
    st.bindAll({*u.parloId, u.id});
    while (st.step()) out.push_back({st.getInt(0), st.getText(1), st.getOptText(2), st.getText(3)});
    return out;
}

std::optional<GameApi::Best> GameApi::bestOfWeek(int64_t userId, int64_t weekStart) {
    // With scores of 900 in plays 4 and 7, the id order makes play 4 the best.
    Statement st(db_.handle(),
                 "SELECT score, id FROM plays WHERE week_start = ? AND user_id = ? ORDER BY score "
                 "DESC, id ASC LIMIT 1");
    st.bindAll({weekStart, userId});
    if (!st.step()) return std::nullopt;
    return Best{st.getInt(0), st.getInt(1)};
}

std::string GameApi::displayNameOf(const User& u) {
    if (u.parloId) {
        // A linked account without a profile or display name gives an empty string, not the guest
        // label, which is kept for users with no link.
        if (auto p = parlo_.profile(*u.parloId); p && p->displayName) return *p->displayName;
        return {};
    }
    return "ゲスト";
}

std::string GameApi::imageUrlOf(const User& u) {
    if (u.parloId)
        if (auto p = parlo_.profile(*u.parloId)) return p->imageUrl;
    return {};
}

void GameApi::requireFriend(const User& me, const User& other) {
    // The tests short-circuit, so both Parlo ids are known to exist by the time isContact
    // dereferences them. The contact is looked up in one direction, from the caller to the other
    // user.
    if (!me.parloId || !other.parloId || me.id == other.id ||
        !parlo_.isContact(*me.parloId, *other.parloId))
        throw ApiError{403, "not_a_friend"};
}

}  // namespace server
