// The mailbox (presents, life requests, operator notices) and the messages Parlo carries.
#include "server/GameApi.h"
#include "server/JsonWriter.h"

namespace server {
namespace {

constexpr int64_t kItemLifePoints = 2;  // the game's item codes: 0 coins, 1 jewels, 2 life points

}  // namespace

// Turns running notices into mails, sorts the player's pending mails into three arrays by kind and
// stamps them as listed. It does not mark them delivered: until receive() or box() does so, a
// repeated call returns the same mails again, so a reply lost on the way costs the player nothing.
std::string GameApi::list(const FormBody& f) {
    if (need(f, "list") != "all") throw ApiError{400, "bad_list"};
    const User u = needUser(f, "game_user_id");
    const int64_t now = clock_.now();

    Transaction tx(db_);
    // Operator notices reach every account once, as a mail of its own.
    Statement give(
        db_.handle(),
        "INSERT OR IGNORE INTO mails (to_user, kind, notice_id, item_id, number, created_at) "
        "SELECT ?, 'advertising', n.id, n.item_id, n.number, n.starts_at FROM notices n "
        "WHERE n.starts_at <= ? AND (n.ends_at IS NULL OR n.ends_at > ?)");
    // Bound as player, now, now. The start counts and the end does not: a notice from 100 to 200
    // is handed out at 100 and at 199, but no longer at 200.
    give.bindAll({u.id, now, now}).run();

    JsonWriter pw, rw, nw;
    pw.beginArray();
    rw.beginArray();
    nw.beginArray();
    bool anyNotice = false;
    Statement st(db_.handle(),
                 "SELECT id, kind, from_user, item_id, number, was_present, request_id, created_at "
                 "FROM mails "
                 "WHERE to_user = ? AND delivered_at IS NULL AND opened_at IS NULL ORDER BY id");
    st.bind(1, u.id);
    while (st.step()) {
        const std::string id = std::to_string(st.getInt(0));
        const std::string kind = st.getText(1);
        const std::string at = Clock::formatLocal(st.getInt(7));
        // Mails made from notices have no sender; the column is NULL there and becomes an empty
        // string.
        const std::string from = st.isNull(2) ? std::string() : std::to_string(st.getInt(2));
        if (kind == "present") {
            // Ids and counts go out as JSON strings, not numbers. request_id is null for a present
            // that answers no request.
            pw.beginObject().field("id", id).field("present_at", at).field("game_user_id", from);
            pw.field("was_present", std::to_string(st.getInt(5))).key("request_id");
            pw.textOrNull(st.isNull(6) ? std::nullopt
                                       : std::optional(std::to_string(st.getInt(6))));
            pw.endObject();
        } else if (kind == "request") {
            rw.beginObject()
                .field("id", id)
                .field("request_at", at)
                .field("game_user_id", from)
                .endObject();
        } else if (kind == "advertising") {
            // Server item codes count from 1: 1 coins, 2 jewels, 3 life points.
            nw.beginObject().field("advertising_id", id).field("advertising_at", at);
            nw.field("item_id", std::to_string(st.getInt(3) + 1))
                .field("number", std::to_string(st.getInt(4)));
            nw.endObject();
            anyNotice = true;
        }
    }
    pw.endArray();
    rw.endArray();
    nw.endArray();
    // Only what this reply carries may be confirmed by RECEIVE; later mails stay pending.
    Statement mark(db_.handle(),
                   "UPDATE mails SET listed_at = ? WHERE to_user = ? AND delivered_at IS NULL AND "
                   "opened_at IS NULL");
    // Same filter as the query above and inside the same transaction, so the rows stamped are the
    // rows that query returned.
    mark.bindAll({now, u.id}).run();
    tx.commit();

    std::string out =
        "{\"present\":" + pw.str() + ",\"request\":" + rw.str() + ",\"advertising\":[";
    // nw.str() brings its own brackets, so notices come out as an array within an array,
    // [[{...}]], while no notices give [] instead of [[]].
    if (anyNotice) out += nw.str();
    out += "]}";
    return out;
}

// Confirms the last list(): stamped mails become delivered and drop out of later lists. A mail
// that arrived in between has no listed_at and waits for the next round. Repeating the call
// changes nothing, as delivered rows no longer match.
std::string GameApi::receive(const FormBody& f) {
    if (need(f, "receive") != "all") throw ApiError{400, "bad_receive"};
    const User u = needUser(f, "game_user_id");
    Transaction tx(db_);
    Statement st(db_.handle(),
                 "UPDATE mails SET delivered_at = ? WHERE to_user = ? AND delivered_at IS NULL AND "
                 "listed_at IS NOT NULL");
    st.bindAll({clock_.now(), u.id}).run();
    tx.commit();
    return "{}";
}

std::string GameApi::box(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    const std::string kind = need(f, "box");
    if (kind != "present" && kind != "request" && kind != "advertising" && kind != "invitation" &&
        kind != "all")
        throw ApiError{400, "bad_box"};
    const auto ids = f.all("id[]");
    if (ids.empty()) throw ApiError{400, "missing_id[]"};
    // All ids are converted before the first write, so one malformed id refuses the call with no
    // mail changed.
    std::vector<int64_t> parsed;
    for (const auto& s : ids) {
        const auto id = FormBody::toId(s);
        if (!id) throw ApiError{400, "bad_id[]"};
        parsed.push_back(*id);
    }
    const int64_t now = clock_.now();
    Transaction tx(db_);
    // Another player's mail, or one of another kind, is left alone.
    Statement st(db_.handle(),
                 "UPDATE mails SET opened_at = ?, delivered_at = COALESCE(delivered_at, ?) "
                 "WHERE id = ? AND to_user = ? AND opened_at IS NULL AND (kind = ? OR ? = 'all')");
    // kind is bound twice, once to compare with the row and once to test for 'all'. COALESCE keeps
    // an earlier delivery time: opened at 800, a mail delivered at 500 keeps 500, and one not yet
    // delivered gets 800. An id given twice has no further effect, because the row is already
    // opened.
    for (int64_t id : parsed) {
        st.bindAll({now, now, id, u.id, kind, kind}).run();
        // The statement is prepared once; the reset readies it for the next id.
        st.reset();
    }
    tx.commit();
    return "{}";
}

// Gives a friend one life, either unasked or as the answer to a request. The checks come first,
// then the mail and the Parlo message are written between the start of the transaction and its
// commit.
std::string GameApi::present(const FormBody& f) {
    const std::string urlParameter = need(f, "url_parameter");
    const std::string imageUrl = need(f, "image_url");
    const User me = needUser(f, "game_user_id");
    const User to = needUser(f, "present_game_user_id");
    const int32_t wasPresent = needInt(f, "was_present");
    // Of the three accepted values only 1 calls for a request_id; with 0 or 2 the column stays
    // NULL.
    if (wasPresent < 0 || wasPresent > 2) throw ApiError{400, "bad_was_present"};
    requireFriend(me, to);
    std::optional<int64_t> requestId;
    if (wasPresent == 1) {
        requestId = FormBody::toId(need(f, "request_id"));
        if (!requestId) throw ApiError{400, "bad_request_id"};
        // Only a request this friend sent to this player can be answered, and only once.
        Statement req(db_.handle(),
                      "SELECT 1 FROM mails WHERE id = ? AND kind = 'request' AND to_user = ? AND "
                      "from_user = ?");
        // The roles are swapped against request(): if player 7 asked player 9 in mail 40, then 9
        // may send request_id 40 only with a present for 7.
        req.bindAll({*requestId, me.id, to.id});
        if (!req.step()) throw ApiError{404, "unknown_request"};
        Statement done(
            db_.handle(),
            "SELECT 1 FROM mails WHERE kind = 'present' AND from_user = ? AND request_id = ?");
        // An earlier present from this player with the same request id is the answer, whether or
        // not the friend has opened it.
        done.bindAll({me.id, *requestId});
        if (done.step()) throw ApiError{409, "already_answered"};
    }
    const int64_t now = clock_.now();
    Transaction tx(db_);
    Statement st(db_.handle(),
                 "INSERT INTO mails (to_user, kind, from_user, item_id, number, was_present, "
                 "request_id, created_at) "
                 "VALUES (?, 'present', ?, ?, 1, ?, ?, ?)");
    // The number column is a literal 1 in the SQL and takes no parameter. Position 5 is
    // request_id, bound below when there is one.
    st.bind(1, to.id)
        .bind(2, me.id)
        .bind(3, kItemLifePoints)
        .bind(4, int64_t{wasPresent})
        .bind(6, now);
    if (requestId) st.bind(5, *requestId);  // unbound stays NULL
    st.run();
    parlo_.sendMessage(*me.parloId, *to.parloId, "present",
                       displayNameOf(me) + "さんからライフが届きました！", urlParameter, imageUrl,
                       now);
    tx.commit();
    return "{}";
}

// Asks a friend for a life. The row's id reaches the friend through list() and comes back as
// request_id when the friend answers with present().
std::string GameApi::request(const FormBody& f) {
    const std::string urlParameter = need(f, "url_parameter");
    const std::string imageUrl = need(f, "image_url");
    const User me = needUser(f, "game_user_id");
    const User to = needUser(f, "request_game_user_id");
    requireFriend(me, to);
    const int64_t now = clock_.now();
    Transaction tx(db_);
    Statement st(db_.handle(),
                 "INSERT INTO mails (to_user, kind, from_user, item_id, number, created_at) "
                 "VALUES (?, 'request', ?, ?, 1, ?)");
    st.bindAll({to.id, me.id, kItemLifePoints, now}).run();
    parlo_.sendMessage(*me.parloId, *to.parloId, "request",
                       displayNameOf(me) + "さんがライフをほしがっています", urlParameter, imageUrl,
                       now);
    tx.commit();
    return "{}";
}

// Writes a message but no mail: the invited contact is named by a Parlo id, so no game account is
// looked up for it.
std::string GameApi::invitation(const FormBody& f) {
    const std::string urlParameter = need(f, "url_parameter");
    const std::string imageUrl = need(f, "image_url");
    const User me = needUser(f, "game_user_id");
    const std::string contact = need(f, "invitation_parlo_user_id");
    // The order matters: parloId is tested before it is dereferenced. A player without a Parlo id,
    // one inviting themselves and one naming a stranger get the same answer.
    if (!me.parloId || contact == *me.parloId || !parlo_.isContact(*me.parloId, contact))
        throw ApiError{403, "not_a_contact"};
    Transaction tx(db_);
    parlo_.sendMessage(*me.parloId, contact, "invitation",
                       displayNameOf(me) + "さんからQuorvelへの招待が届きました", urlParameter,
                       imageUrl, clock_.now());
    tx.commit();
    return "{}";
}

}  // namespace server
