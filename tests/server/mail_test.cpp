// Presents, life requests and invitations: what lands in whose mailbox, and what Parlo carries.
#include "ServerFixture.h"

using namespace servertest;

namespace {

// The link fields that presents, requests and invitations carry. There is no trailing "&", so
// whatever is appended has to begin with one.
const std::string kLinks =
    "url_parameter=quorvel://x-callback-url/1.0/acceptTranslation&image_url=http://127.0.0.1:8765/"
    "static/icon.png";

// The pinned clock lets the tests compare stored times as exact text.
class Mail : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        startServer(true, localTime(2026, 12, 23, 12, 0, 0));
    }
    // This call is not a plain read: it settles what a later receive confirms. An extra list
    // between the steps of a test can change its outcome.
    Reply list(const std::string& id) { return api("list", "list=all&game_user_id=" + id); }
    // Takes a Parlo id such as pl_kuma, not a game id. The log holds messages the user sent as
    // well as those received.
    Reply messagesOf(const std::string& parloId) {
        return post("/parlo/api/messages", "user_id=" + parloId, kAuth);
    }
};

}  // namespace

TEST_F(Mail, PresentReachesTheFriendOnceAndParloCarriesTheLink) {
    // Shows that kuma starts with an empty mailbox, so the single present found later comes from
    // this test.
    ASSERT_EQ(list(kKuma).json["present"].Size(), 0u);
    Reply sent = api("present", kLinks + "&game_user_id=" + kHana +
                                    "&present_game_user_id=" + kKuma + "&was_present=0");
    ASSERT_EQ(sent.status, 200) << sent.body;

    Reply inbox = list(kKuma);
    ASSERT_EQ(inbox.json["present"].Size(), 1u);
    const auto& p = inbox.json["present"][0];
    EXPECT_STREQ(p["game_user_id"].GetString(), kHana);
    EXPECT_STREQ(p["was_present"].GetString(), "0");
    // A present sent unasked answers no request, so the field is there but null.
    EXPECT_TRUE(p["request_id"].IsNull());
    EXPECT_STREQ(p["present_at"].GetString(), "2026-12-23 12:00:00");

    // The one call has two effects: mail in the game's mailbox and a message in the friend's Parlo
    // log.
    Reply msgs = messagesOf("pl_kuma");
    ASSERT_TRUE(msgs.json.IsArray());
    ASSERT_EQ(msgs.json.Size(), 1u);
    EXPECT_STREQ(msgs.json[0]["kind"].GetString(), "present");
    EXPECT_STREQ(msgs.json[0]["from"].GetString(), "pl_hana");
    EXPECT_STREQ(msgs.json[0]["url_parameter"].GetString(),
                 "quorvel://x-callback-url/1.0/acceptTranslation");

    // Once the game has stored what LIST gave, RECEIVE confirms it and it is not sent again.
    ASSERT_EQ(api("receive", std::string("receive=all&game_user_id=") + kKuma).status, 200);
    EXPECT_EQ(list(kKuma).json["present"].Size(), 0u);
}

// Here receive=all must not mean everything now in the mailbox. The list was empty, the present
// came next, and the confirmation covers the empty list, so the present has to show up in the
// second list.
TEST_F(Mail, MailArrivingBetweenListAndReceiveIsNotLost) {
    ASSERT_EQ(list(kKuma).status, 200);
    ASSERT_EQ(api("present", kLinks + "&game_user_id=" + kMitsu + "&present_game_user_id=" + kKuma +
                                 "&was_present=0")
                  .status,
              200);
    ASSERT_EQ(api("receive", std::string("receive=all&game_user_id=") + kKuma).status, 200);
    Reply again = list(kKuma);
    ASSERT_EQ(again.json["present"].Size(), 1u)
        << "the present came after the list the game confirmed";
    EXPECT_STREQ(again.json["present"][0]["game_user_id"].GetString(), kMitsu);
}

// An answer is a present with was_present=1 and the request's id. The server matches that id
// against the player who was asked and closes the request after the first answer.
TEST_F(Mail, LifeRequestIsAnsweredOnlyByItsReceiverAndOnlyOnce) {
    ASSERT_EQ(
        api("request", kLinks + "&game_user_id=" + kKuma + "&request_game_user_id=" + kHana).status,
        200);
    Reply inbox = list(kHana);
    std::string requestId;
    // Hana's demo mailbox already holds a request, so the new one is found by its sender and not
    // by its position.
    for (const auto& r : inbox.json["request"].GetArray())
        if (std::string(r["game_user_id"].GetString()) == kKuma) requestId = r["id"].GetString();
    ASSERT_FALSE(requestId.empty());
    EXPECT_EQ(messagesOf("pl_hana").json[0]["kind"], "request");

    // The sender is left out so that the same answer can be tried as mitsu and then as hana.
    const std::string answer =
        kLinks + "&present_game_user_id=" + kKuma + "&was_present=1&request_id=" + requestId;
    EXPECT_EQ(api("present", std::string("game_user_id=") + kMitsu + "&" + answer).status, 404)
        << "mitsu was not asked";
    // Succeeds after mitsu's attempt, so a refused answer does not use up the request.
    ASSERT_EQ(api("present", std::string("game_user_id=") + kHana + "&" + answer).status, 200);
    // The request exists but is already answered, hence 409 and not 404. The single present listed
    // below shows that the repeat delivered nothing.
    EXPECT_EQ(api("present", std::string("game_user_id=") + kHana + "&" + answer).status, 409);

    Reply gift = list(kKuma);
    ASSERT_EQ(gift.json["present"].Size(), 1u);
    EXPECT_STREQ(gift.json["present"][0]["was_present"].GetString(), "1");
    EXPECT_EQ(gift.json["present"][0]["request_id"].GetString(), requestId);
}

// An id counts when it belongs to the calling player and its kind fits the box name. Ids that
// don't match are passed over and the call still answers 200, so the mailbox has to be listed
// again to see what was opened.
TEST_F(Mail, BoxOpensOnlyThePlayersOwnMailsOfTheNamedKind) {
    Reply inbox = list(kHana);
    const std::string present1 = inbox.json["present"][0]["id"].GetString();
    const std::string present2 = inbox.json["present"][1]["id"].GetString();
    const std::string request = inbox.json["request"][0]["id"].GetString();
    // Another player naming hana's mail, and a box name that does not fit, change nothing.
    ASSERT_EQ(
        api("box", std::string("game_user_id=") + kKuma + "&id[]=" + present1 + "&box=all").status,
        200);
    ASSERT_EQ(api("box", std::string("game_user_id=") + kHana + "&id[]=" + request + "&box=present")
                  .status,
              200);
    // The demo mailbox: six presents (two of them named below), one request, four notices.
    EXPECT_EQ(list(kHana).json["present"].Size(), 6u);
    EXPECT_EQ(list(kHana).json["request"].Size(), 1u);

    ASSERT_EQ(api("box", std::string("game_user_id=") + kHana + "&id[]=" + present1 +
                             "&id[]=" + present2 + "&box=all")
                  .status,
              200);
    // box=all widens the kinds, not the ids: six presents less the two named leave four, while the
    // request and the notices stay.
    Reply after = list(kHana);
    EXPECT_EQ(after.json["present"].Size(), 4u);
    EXPECT_EQ(after.json["request"].Size(), 1u);
    // The notices sit one level deeper than the other kinds, in an array inside the advertising
    // array.
    EXPECT_EQ(after.json["advertising"][0].Size(), 4u);
}

// Refusals are 403 whether the two players are not connected or the sender names himself.
TEST_F(Mail, OnlyFriendsAndContactsCanBeReached) {
    const std::string guest = newGuest();
    EXPECT_EQ(api("present", kLinks + "&game_user_id=" + guest + "&present_game_user_id=" + kHana +
                                 "&was_present=0")
                  .status,
              403);
    EXPECT_EQ(api("request", kLinks + "&game_user_id=" + kSuzu + "&request_game_user_id=" + kMitsu)
                  .status,
              403)
        << "suzu and mitsu are not contacts";
    EXPECT_EQ(api("present", kLinks + "&game_user_id=" + kHana + "&present_game_user_id=" + kHana +
                                 "&was_present=0")
                  .status,
              403);
    const std::string invite =
        "url_parameter=http://127.0.0.1:8765/share&image_url=http://127.0.0.1:8765/static/icon.png";
    // Suzu is refused for the same recipient that hana may invite below, so it is the sender's
    // contacts that decide.
    EXPECT_EQ(
        api("invitation", invite + "&game_user_id=" + kSuzu + "&invitation_parlo_user_id=pl_ren")
            .status,
        403);
    ASSERT_EQ(
        api("invitation", invite + "&game_user_id=" + kHana + "&invitation_parlo_user_id=pl_ren")
            .status,
        200);
    Reply msgs = messagesOf("pl_ren");
    // One message, not two: the refused invitation left no trace in the log.
    ASSERT_EQ(msgs.json.Size(), 1u);
    EXPECT_STREQ(msgs.json[0]["kind"].GetString(), "invitation");
    EXPECT_STREQ(msgs.json[0]["url_parameter"].GetString(), "http://127.0.0.1:8765/share");
    EXPECT_EQ(list(guest).json["present"].Size(), 0u);
}

// Presents and requests name the receiver by game id and invitations by Parlo id, yet the log is
// kept by Parlo id. The table therefore gives the expected Parlo receiver separately from the
// body.
TEST_F(Mail, ParloLogShowsEachMessageAsTheGameSentIt) {
    struct Case {
        const char* endpoint;
        std::string body;
        const char* to;
        const char* kind;
        const char* text;
    };
    // Addresses of the game's own choosing, so that the log shows them and not defaults.
    const std::string link = "quorvel://x-callback-url/1.0/acceptTranslation?from=test";
    const std::string image = "http://127.0.0.1:8765/static/other-icon.png";
    const std::string links = "url_parameter=" + link + "&image_url=" + image;
    // The receivers differ from case to case, so each log must hold exactly one message when it is
    // checked.
    const Case cases[] = {
        {"present",
         links + "&game_user_id=" + kHana + "&present_game_user_id=" + kKuma + "&was_present=0",
         "pl_kuma", "present", "はなさんからライフが届きました！"},
        {"request", links + "&game_user_id=" + kHana + "&request_game_user_id=" + kSuzu, "pl_suzu",
         "request", "はなさんがライフをほしがっています"},
        {"invitation", links + "&game_user_id=" + kHana + "&invitation_parlo_user_id=pl_aoi",
         "pl_aoi", "invitation", "はなさんからQuorvelへの招待が届きました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        ASSERT_EQ(api(c.endpoint, c.body).status, 200);
        Reply msgs = messagesOf(c.to);
        ASSERT_TRUE(msgs.json.IsArray());
        ASSERT_EQ(msgs.json.Size(), 1u) << msgs.body;
        const auto& m = msgs.json[0];
        EXPECT_STREQ(m["from"].GetString(), "pl_hana");
        EXPECT_STREQ(m["to"].GetString(), c.to);
        EXPECT_STREQ(m["kind"].GetString(), c.kind);
        EXPECT_STREQ(m["text"].GetString(), c.text);
        EXPECT_EQ(m["url_parameter"].GetString(), link);
        EXPECT_EQ(m["image_url"].GetString(), image);
    }
    // The sender's own log holds all three.
    EXPECT_EQ(messagesOf("pl_hana").json.Size(), 3u);
}
