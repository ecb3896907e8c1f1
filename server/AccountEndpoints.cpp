// Accounts, life-point reports and scores.
#include "server/GameApi.h"
#include "server/JsonWriter.h"

namespace server {
namespace {

// The closed list of reasons heart() accepts; the match is exact, including case, and a new reason
// in the game has to be added here first.
bool knownReason(const std::string& r) {
    return r == "init" || r == "gameStart" || r == "exchange" || r == "mailbox";
}

}  // namespace

std::string GameApi::boot(const FormBody&) {
    JsonWriter w;
    w.beginObject().field("max_heart", groupDigits(kStartingLifePoints)).endObject();
    return w.str();
}

// Creates or continues an account and replies with its id. An empty token selects the guest path;
// any other token must resolve to a Parlo account, or the call ends with 403 before a row is
// written.
std::string GameApi::newUser(const FormBody& f) {
    const std::string token = need(f, "token");
    const std::string career = need(f, "career");
    if (career.empty()) throw ApiError{400, "bad_career"};
    const int64_t now = clock_.now();

    // The lookup and the write that depends on it share one transaction; an exception on the way
    // leaves before commit().
    Transaction tx(db_);
    int64_t id = 0;
    if (token.empty()) {
        // A guest: a fresh account every time; nothing links it to an earlier one.
        Statement st(db_.handle(), "INSERT INTO users (career, created_at) VALUES (?, ?)");
        st.bindAll({career, now}).run();
        id = db_.lastInsertId();
    } else {
        const auto parloId = parlo_.userForToken(token);
        if (!parloId) throw ApiError{403, "invalid_token"};
        // One game account per Parlo account: a reinstall or a second device continues it.
        Statement find(db_.handle(), "SELECT id FROM users WHERE parlo_user_id = ?");
        find.bind(1, *parloId);
        // For a Parlo account already linked to user 7, row 7 gets the new token hash and career,
        // and the reply is "7" again; created_at keeps its first value. An unknown account gets a
        // new row and that row's id.
        if (find.step()) {
            id = find.getInt(0);
            Statement up(db_.handle(), "UPDATE users SET token_hash = ?, career = ? WHERE id = ?");
            // What is stored is the hash, not the token; update() later checks this same hash, so
            // a new sign-in replaces the one checked before.
            up.bindAll({ParloDirectory::hashToken(token), career, id}).run();
        } else {
            Statement st(db_.handle(),
                         "INSERT INTO users (parlo_user_id, token_hash, career, created_at) VALUES "
                         "(?, ?, ?, ?)");
            st.bindAll({*parloId, ParloDirectory::hashToken(token), career, now}).run();
            id = db_.lastInsertId();
        }
    }
    tx.commit();
    JsonWriter w;
    // The id is turned into text, which keeps a large 64-bit value exact in JSON readers that hold
    // numbers as doubles.
    w.beginObject().field("game_user_id", std::to_string(id)).endObject();
    return w.str();
}

// Overwrites the stored gem, coin and heart amounts with those the game reports; they are not
// added to the old ones. The login time comes from the server's clock, not from the request.
std::string GameApi::login(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    const int32_t gem = needInt(f, "gem");
    const int32_t coin = needInt(f, "coin");
    const int32_t heartCount = needInt(f, "heart");
    Transaction tx(db_);
    Statement st(db_.handle(),
                 "UPDATE users SET gem = ?, coin = ?, heart = ?, last_login_at = ? WHERE id = ?");
    st.bindAll({int64_t{gem}, int64_t{coin}, int64_t{heartCount}, clock_.now(), u.id}).run();
    tx.commit();
    return "{}";
}

// Returns the player's Parlo profile and contact list. The failures below are returned as a reply
// body instead of being thrown as an ApiError with a status, since the game reads them as a login
// state.
std::string GameApi::update(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    // No "parlo_user" member tells the game its Parlo login is gone: a guest account, or a
    // token that Parlo has since revoked.
    if (!u.parloId) return errorJson("not_parlo_user");
    // The stored hash is checked before the profile is read, so an account with no hash or a
    // lapsed one gets no profile or contacts.
    if (!u.tokenHash || !parlo_.tokenHashValid(*u.tokenHash))
        return errorJson("parlo_login_expired");
    const auto me = parlo_.profile(*u.parloId);
    if (!me) return errorJson("parlo_login_expired");

    JsonWriter w;
    w.beginObject().key("parlo_user").beginObject();
    w.field("user_id", me->userId).key("display_name").textOrNull(me->displayName);
    w.field("image_url", me->imageUrl).endObject();
    w.key("parlo_address").beginArray();
    // The inner join drops contacts without a parlo_users row, while the left join keeps those who
    // have no game account. With contacts A (game user 12) and B (none), A is listed with "12" and
    // B with a null game_user_id.
    Statement st(db_.handle(),
                 "SELECT p.user_id, g.id, p.display_name, p.image_url FROM parlo_contacts c "
                 "JOIN parlo_users p ON p.user_id = c.contact LEFT JOIN users g ON g.parlo_user_id "
                 "= c.contact "
                 "WHERE c.owner = ? ORDER BY p.user_id");
    st.bind(1, *u.parloId);
    while (st.step()) {
        w.beginObject().field("follower_parlo_user_id", st.getText(0));
        w.key("game_user_id")
            .textOrNull(st.isNull(1) ? std::nullopt : std::optional(std::to_string(st.getInt(1))));
        w.key("parlo_display_name").textOrNull(st.getOptText(2));
        w.key("parlo_image_url").textOrNull(st.getOptText(3));
        w.endObject();
    }
    w.endArray().endObject();
    return w.str();
}

std::string GameApi::playUserList(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    JsonWriter w;
    // The reply is a bare array, so a player without friends gets [] and not an error.
    w.beginArray();
    for (const auto& fr : friendsOf(u))
        w.beginObject().field("parlo_user_id", fr.parloId).endObject();
    w.endArray();
    return w.str();
}

std::string GameApi::heart(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    const int32_t change = needInt(f, "heart_count");
    // `fluctuation` is the amount after the change and becomes the stored total; `heart_count`
    // goes to the log alone. A report of -1 and 4 logs both numbers and sets heart to 4.
    const int32_t after = needInt(f, "fluctuation");
    const std::string reason = need(f, "reason");
    if (!knownReason(reason)) throw ApiError{400, "bad_reason"};
    if (after < 0) throw ApiError{400, "bad_fluctuation"};
    // The log row and the new total are committed together, so the log cannot hold a change that
    // the account lacks.
    Transaction tx(db_);
    Statement log(db_.handle(),
                  "INSERT INTO heart_log (user_id, heart_count, fluctuation, reason, logged_at) "
                  "VALUES (?, ?, ?, ?, ?)");
    log.bindAll({u.id, int64_t{change}, int64_t{after}, reason, clock_.now()}).run();
    Statement st(db_.handle(), "UPDATE users SET heart = ? WHERE id = ?");
    st.bindAll({int64_t{after}, u.id}).run();
    tx.commit();
    return "{}";
}

// Adds a row for every reported play and does not compare it with earlier scores; zero is
// accepted.
std::string GameApi::clear(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    const int32_t score = needInt(f, "score");
    if (score < 0) throw ApiError{400, "bad_score"};
    // The clock is read once, so played_at and week_start come from the same instant even when the
    // call falls on the turn of a week.
    const int64_t now = clock_.now();
    Transaction tx(db_);
    Statement st(db_.handle(),
                 "INSERT INTO plays (user_id, score, played_at, week_start) VALUES (?, ?, ?, ?)");
    st.bindAll({u.id, int64_t{score}, now, Clock::weekStart(now)}).run();
    tx.commit();
    return "{}";
}

}  // namespace server
