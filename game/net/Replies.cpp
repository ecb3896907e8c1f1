/*
 * Turns parsed JSON replies into plain values, with strings copied out so that results do not
 * depend on the document. Lookups go through member(), which tolerates a value of the wrong kind.
 * Numbers are expected as JSON strings and converted by readReplyNumber(). When the essential part
 * is absent the optional comes back empty, whereas ranking() reports through flags; lesser gaps
 * become empty strings or skipped entries.
 */
#include "game/net/Replies.h"

#include <string>

#include "game/net/ReplyNumber.h"

namespace Replies {

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // FindMember requires an object, so arrays, strings and null are turned away first. The
    // returned pointer is into the document and lasts no longer than it.
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string textOrEmpty(const rapidjson::Value& object, const char* name) {
    return textMember(object, name).value_or(std::string());
}

std::optional<RankingRow> rankingRow(const rapidjson::Value& v) {
    auto id = textMember(v, "game_user_id");
    auto score = textMember(v, "score");
    // A score sent as a bare JSON number fails here: "1200" is read, 1200 gives no row.
    if (!id || !score) return std::nullopt;
    return RankingRow{*id, readReplyNumber(*score), textOrEmpty(v, "parlo_display_name"),
                      textOrEmpty(v, "parlo_image_url")};
}

}  // namespace

std::optional<std::string> textMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = member(object, name);
    if (!v || !v->IsString()) return std::nullopt;
    return std::string(v->GetString(), v->GetStringLength());
}

// Absent and null count alike, while an empty string, 0 or false still counts as present.
bool hasNonNull(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = member(object, name);
    return v && !v->IsNull();
}

std::optional<int> bootMaxHeart(const rapidjson::Value& reply) {
    auto text = textMember(reply, "max_heart");
    if (!text) return std::nullopt;
    return readReplyNumber(*text);
}

std::optional<std::string> newGameUserId(const rapidjson::Value& reply) {
    return textMember(reply, "game_user_id");
}

// Only parlo_user is required; without a parlo_address array the update still succeeds, with no
// contacts.
std::optional<UpdateReply> update(const rapidjson::Value& reply) {
    const rapidjson::Value* user = member(reply, "parlo_user");
    if (!user || !user->IsObject()) return std::nullopt;
    UpdateReply out;
    out.self.parloUserId = textOrEmpty(*user, "user_id");
    out.self.displayName = textOrEmpty(*user, "display_name");
    out.self.imageUrl = textOrEmpty(*user, "image_url");
    const rapidjson::Value* address = member(reply, "parlo_address");
    if (address && address->IsArray()) {
        for (const rapidjson::Value& c : address->GetArray()) {
            auto id = textMember(c, "follower_parlo_user_id");
            // An entry without an id is passed over and the rest are still read.
            if (!id) continue;
            out.contacts.push_back({*id, textOrEmpty(c, "game_user_id"),
                                    textOrEmpty(c, "parlo_display_name"),
                                    textOrEmpty(c, "parlo_image_url")});
        }
    }
    return out;
}

// An empty array gives an empty list, which differs from the empty optional for a reply that is no
// array.
std::optional<std::vector<std::string>> playUserList(const rapidjson::Value& reply) {
    if (!reply.IsArray()) return std::nullopt;
    std::vector<std::string> ids;
    for (const rapidjson::Value& e : reply.GetArray()) {
        if (auto id = textMember(e, "parlo_user_id")) ids.push_back(*id);
    }
    return ids;
}

RankingReply ranking(const rapidjson::Value& reply) {
    RankingReply out;
    if (!reply.IsObject()) return out;
    out.isObject = true;
    // The name alone decides, so an error member holding null also sets the flag.
    out.hasError = member(reply, "error") != nullptr;
    if (const rapidjson::Value* mine = member(reply, "my_ranking_score"))
        out.mine = rankingRow(*mine);
    // Rows are members named "0", "1" and so on, and the first gap or unreadable row ends the
    // list: with "0", "1" and "3", two rows are returned.
    for (int i = 0;; ++i) {
        const rapidjson::Value* entry = member(reply, std::to_string(i).c_str());
        if (!entry) break;
        auto row = rankingRow(*entry);
        if (!row) break;
        out.entries.push_back(std::move(*row));
    }
    return out;
}

std::optional<int> prizeNumber(const rapidjson::Value& reply) {
    // Indexing needs at least one element, so Empty() is tested before reply[0] is touched.
    if (!reply.IsArray() || reply.Empty()) return std::nullopt;
    auto text = textMember(reply[0], "number");
    if (!text) return std::nullopt;
    return readReplyNumber(*text);
}

}  // namespace Replies
