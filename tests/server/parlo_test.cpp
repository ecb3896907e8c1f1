// The stand-in Parlo service: login page and tokens, profiles as the game receives them,
// pages and avatars.
#include "ServerFixture.h"

using namespace servertest;

namespace {

// All the tests on this fixture run against the demo accounts at a fixed time.
class Parlo : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        startServer(true, localTime(2026, 12, 23, 12, 0, 0));
    }
};

}  // namespace

// The login page hands the token over inside a link to the return address. An address in the
// game's own scheme is kept; another one is replaced by the default while the login itself still
// succeeds.
TEST_F(Parlo, LoginGivesATokenOnlyToTheGamesOwnAddress) {
    Reply wrong =
        post("/parlo/auth",
             "user_id=pl_hana&password=guess&x-success=quorvel://authAcceptTranslation", "");
    EXPECT_EQ(wrong.status, 403);
    EXPECT_EQ(wrong.body.find("token="), std::string::npos);
    // An unknown account gets the same status as a wrong password, so the status does not tell
    // which of the two it was.
    Reply unknown = post("/parlo/auth", "user_id=pl_nobody&password=parlo-demo", "");
    EXPECT_EQ(unknown.status, 403);

    // A return address outside the game's scheme would hand the token to someone else.
    Reply redirected =
        post("/parlo/auth",
             "user_id=pl_hana&password=parlo-demo&x-success=http%3A%2F%2Fevil.example%2Fsteal", "");
    // The answer is still 200: the foreign address is dropped, not treated as an error. It must
    // not appear anywhere in the page, and the link has to use the default address.
    ASSERT_EQ(redirected.status, 200);
    EXPECT_EQ(redirected.body.find("evil.example"), std::string::npos);
    EXPECT_NE(redirected.body.find("href=\"quorvel://authAcceptTranslation?token="),
              std::string::npos);

    // The desktop stand-in of the messenger app logs in without a page.
    EXPECT_EQ(post("/parlo/api/login", "user_id=pl_hana&password=guess", kAuth).status, 403);
    // The password is right, but this route also needs the game's credential, unlike the login
    // page.
    EXPECT_EQ(post("/parlo/api/login", "user_id=pl_hana&password=parlo-demo", "").status, 401);
    Reply direct = post("/parlo/api/login", "user_id=pl_hana&password=parlo-demo", kAuth);
    ASSERT_EQ(direct.status, 200);
    // A token from the direct login is exchanged for a player in the same way as one from the
    // page.
    EXPECT_EQ(
        api("new", std::string("token=") + direct.json["token"].GetString() + "&career=Android")
            .json["game_user_id"],
        kHana);

    Reply guest =
        post("/parlo/auth",
             "user_id=pl_hana&password=parlo-demo&x-success=quorvel://guestAcceptTranslation", "");
    // A return address other than the default is kept, so the result above is a real fallback and
    // not a fixed link.
    EXPECT_NE(guest.body.find("href=\"quorvel://guestAcceptTranslation?token="), std::string::npos);

    Reply page =
        get("/parlo/auth?x-success=quorvel://guestAcceptTranslation&x-cancel=quorvel://cancel");
    ASSERT_EQ(page.status, 200);
    // The page has to carry the return address in its form, or the later POST would not know where
    // to send the token.
    EXPECT_NE(page.body.find("value=\"quorvel://guestAcceptTranslation\""), std::string::npos);
    EXPECT_NE(page.body.find("type=\"password\""), std::string::npos);
}

TEST_F(Parlo, TokensAreStoredHashedAndRevocationEndsTheParloLogin) {
    std::string token;
    // Returns the game id and writes the token to the second argument.
    const std::string id = loginParlo("pl_kuma", &token);
    ASSERT_EQ(id, kKuma);
    {
        // The inner block releases the lock and the statement before the next request goes to the
        // server.
        std::lock_guard<std::mutex> lock(server_->database().mutex());
        // ?1 appears twice and is bound once, so the token text is looked for in both columns.
        server::Statement st(
            server_->database().handle(),
            "SELECT COUNT(*) FROM parlo_tokens WHERE token_hash = ?1 OR user_id = ?1");
        st.bind(1, token);
        st.step();
        EXPECT_EQ(st.getInt(0), 0) << "the token text itself is never stored";
    }
    Reply check = post("/parlo/api/token", "token=" + token, kAuth);
    EXPECT_TRUE(check.json["valid"].GetBool());
    EXPECT_STREQ(check.json["user_id"].GetString(), "pl_kuma");
    EXPECT_EQ(post("/parlo/api/token", "token=" + token, "").status, 401);

    // The baseline for the check after the revocation: while the token is valid, the profile is
    // there.
    ASSERT_TRUE(api("update", "game_user_id=" + id).json.HasMember("parlo_user"));
    ASSERT_EQ(post("/parlo/api/revoke", "token=" + token, kAuth).status, 200);
    Reply after = api("update", "game_user_id=" + id);
    // Revoking ends the Parlo login, not the player: the call still works but leaves out the
    // profile, and the token cannot be used to log in again.
    EXPECT_EQ(after.status, 200);
    EXPECT_FALSE(after.json.HasMember("parlo_user")) << after.body;
    EXPECT_EQ(api("new", "token=" + token + "&career=Android").status, 403);
}

// An apostrophe would end a quoted SQL string if a name were pasted into the statement text. The
// name is read back by two routes, as hana's contact and as the player's own profile.
TEST_F(Parlo, DisplayNameWithApostropheIsStoredAndListedUnchanged) {
    const std::string id = loginParlo("pl_hana");
    Reply up = api("update", "game_user_id=" + id);
    // The order of the contacts is not assumed. Without this flag the test would pass even if the
    // loop found no such contact.
    bool seen = false;
    for (const auto& c : up.json["parlo_address"].GetArray())
        if (std::string(c["follower_parlo_user_id"].GetString()) == "pl_obrien") {
            EXPECT_STREQ(c["parlo_display_name"].GetString(), "O'Brien");
            seen = true;
        }
    EXPECT_TRUE(seen);
    const std::string own = loginParlo("pl_obrien");
    EXPECT_STREQ(
        api("update", "game_user_id=" + own).json["parlo_user"]["display_name"].GetString(),
        "O'Brien");
    Reply contacts = post("/parlo/api/contacts", "user_id=pl_obrien", kAuth);
    ASSERT_EQ(contacts.json.Size(), 1u);
    EXPECT_STREQ(contacts.json[0]["display_name"].GetString(), "はな");
}

TEST_F(Parlo, AvatarsArePicturesAndUnknownIdsAreNotFound) {
    Reply known = get("/avatar/pl_hana.png");
    ASSERT_EQ(known.status, 200);
    // The eight bytes that open every PNG file.
    EXPECT_EQ(known.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(get("/avatar/pl_nobody.png").status, 404);
    // %2F decodes to a slash, so this id would name a file outside the avatars if it were used as
    // a path.
    EXPECT_EQ(get("/avatar/..%2Fserver.db").status, 404);
    EXPECT_EQ(get("/static/icon.png").body.substr(1, 3), "PNG");
}

// The game reacts to the link's address, so each page must carry the right one: close on ordinary
// pages, auth on the agreement and guestAuth on the certification.
TEST_F(Parlo, GamePagesCloseThroughTheWebEventScheme) {
    for (const char* page : {"/news/", "/help/", "/campaign/", "/offerwall/"}) {
        Reply r = get(page);
        EXPECT_EQ(r.status, 200) << page;
        EXPECT_NE(r.body.find("href=\"quorvelwebevent://close\""), std::string::npos) << page;
    }
    EXPECT_NE(get("/agreement/").body.find("href=\"quorvelwebevent://auth\""), std::string::npos);
    EXPECT_NE(get("/certification/index.html").body.find("href=\"quorvelwebevent://guestAuth\""),
              std::string::npos);
    for (const char* page : {"/quorvel/news", "/quorvel/faq", "/store/parlo", "/store/line"})
        EXPECT_NE(get(page).body.find("href=\"quorvelwebevent://close\""), std::string::npos)
            << page;
    EXPECT_EQ(get("/share").status, 200);
}

TEST(ServerHost, RefusesToListenBeyondLoopbackUnlessAllowed) {
    const std::string dir = tempDir();
    server::ServerOptions o;
    o.dbPath = dir + "/s.db";
    o.config = testConfig();
    o.host = "0.0.0.0";
    server::GameServer s(o);
    EXPECT_THROW(s.bind(), std::runtime_error);
    EXPECT_TRUE(server::isLoopbackHost("127.0.0.1"));
    EXPECT_FALSE(server::isLoopbackHost("192.168.1.2"));
    std::filesystem::remove_all(dir);
}
