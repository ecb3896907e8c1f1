/*
 * Flattens a server reply into one vector of local mail rows. Each of the three lists is looked up
 * by name, and a list that is absent or no array is skipped without affecting the others. The
 * small helpers turn missing members into empty texts or zeros, so read() needs no error path.
 */
#include "game/dialogs/social/MailListReply.h"

#include <string>

#include "game/dialogs/social/MailDate.h"
#include "game/dialogs/social/MailParams.h"
#include "game/net/Replies.h"
#include "game/net/ReplyNumber.h"

namespace MailListReply {

namespace {

std::string text(const rapidjson::Value& v, const char* name) {
    return Replies::textMember(v, name).value_or(std::string());
}
int number(const rapidjson::Value& v, const char* name) {
    return readReplyNumber(text(v, name));
}
const rapidjson::Value* array(const rapidjson::Value& reply, const char* name) {
    auto it = reply.FindMember(name);
    if (it == reply.MemberEnd() || !it->value.IsArray()) return nullptr;
    return &it->value;
}

}  // namespace

Mails read(const rapidjson::Value& reply) {
    Mails out;
    // FindMember may be called on objects only, so any other reply ends here with no rows and
    // sawAny false.
    if (!reply.IsObject()) return out;
    if (const rapidjson::Value* presents = array(reply, "present")) {
        for (const rapidjson::Value& e : presents->GetArray()) {
            out.sawAny = true;
            LocalDatabase::NewMail m;
            m.type = MailParams::Present;
            m.logId = number(e, "id");
            m.datetime = MailDate::timeOfText(text(e, "present_at"));
            // The row's item and amount are fixed here, not read from the element: one life point.
            m.itemId = MailParams::LifePoints;
            m.number = 1;
            m.fromUserId = text(e, "game_user_id");
            m.wasPresent = number(e, "was_present");
            // A present with no request behind it gets request id 0.
            m.requestId = Replies::hasNonNull(e, "request_id") ? number(e, "request_id") : 0;
            out.rows.push_back(m);
        }
    }
    if (const rapidjson::Value* requests = array(reply, "request")) {
        for (const rapidjson::Value& e : requests->GetArray()) {
            out.sawAny = true;
            LocalDatabase::NewMail m;
            m.type = MailParams::Request;
            m.logId = number(e, "id");
            m.datetime = MailDate::timeOfText(text(e, "request_at"));
            m.itemId = MailParams::LifePoints;
            m.number = 1;
            m.fromUserId = text(e, "game_user_id");
            out.rows.push_back(m);
        }
    }
    if (const rapidjson::Value* notices = array(reply, "advertising")) {
        // Notices are nested one level deeper than the other lists: an array of groups, each an
        // array of notices. A group that is no array is passed over and does not set sawAny.
        for (const rapidjson::Value& group : notices->GetArray()) {
            if (!group.IsArray()) continue;
            for (const rapidjson::Value& e : group.GetArray()) {
                out.sawAny = true;
                LocalDatabase::NewMail m;
                m.type = MailParams::Advertising;
                m.logId = number(e, "advertising_id");
                m.datetime = MailDate::timeOfText(text(e, "advertising_at"));
                // Server item 3 becomes 2, life points; a missing item_id reads as 0 and becomes
                // -1, for which MailItems::of returns null.
                m.itemId = number(e, "item_id") - 1;
                m.number = number(e, "number");
                out.rows.push_back(m);
            }
        }
    }
    return out;
}

}  // namespace MailListReply
