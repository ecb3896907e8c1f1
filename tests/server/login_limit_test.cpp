// Wrong passwords are limited per account and per source address; both limits recover once
// their failures are older than the window. The server's clock is pinned.
#include "RawConnection.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

constexpr int64_t kWindow = 600;

class LoginLimit : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        now_ = localTime(2026, 12, 23, 12, 0, 0);
        startServer(true, now_, [](server::ServerOptions& o) {
            o.logins.perAccount = 3;
            o.logins.perSource = 6;
            o.logins.windowSeconds = kWindow;
        });
    }
    Reply login(const std::string& user, const std::string& password) {
        return post("/parlo/api/login", "user_id=" + user + "&password=" + password, kAuth);
    }
    // The same call from another loopback address.
    int loginFrom(const std::string& source, const std::string& user) {
        RawConnection conn(port_, source);
        const std::string body = "user_id=" + user + "&password=parlo-demo";
        conn.send(std::string("POST /parlo/api/login HTTP/1.1\r\nHost: t\r\nAuthorization: ") +
                  kAuth +
                  "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n" + body);
        return conn.readReply().status;
    }
    int64_t now_ = 0;
};

}  // namespace

TEST_F(LoginLimit, AnAccountIsClosedAfterItsFailuresUntilTheyAgeOut) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("pl_hana", "guess").status, 403);
    // Over the limit even the right password is refused, without being checked.
    Reply refused = login("pl_hana", "parlo-demo");
    EXPECT_EQ(refused.status, 429);
    ASSERT_TRUE(refused.json.IsObject());
    EXPECT_STREQ(refused.json["error"].GetString(), "too_many_attempts");
    // The login page shares the limit and says so in the page.
    Reply page = post("/parlo/auth", "user_id=pl_hana&password=parlo-demo", "");
    EXPECT_EQ(page.status, 429);
    EXPECT_NE(page.body.find("しばらく受け付けません"), std::string::npos);
    EXPECT_EQ(page.body.find("token="), std::string::npos);
    // Another account is not affected.
    EXPECT_EQ(login("pl_mitsu", "parlo-demo").status, 200);
    pin(now_ + kWindow - 1);
    EXPECT_EQ(login("pl_hana", "parlo-demo").status, 429);
    pin(now_ + kWindow);
    Reply ok = login("pl_hana", "parlo-demo");
    EXPECT_EQ(ok.status, 200);
    EXPECT_TRUE(ok.json.IsObject() && ok.json.HasMember("token"));
}

TEST_F(LoginLimit, ASourceGuessingAcrossAccountsIsClosedAloneAndRecovers) {
    const char* accounts[] = {"pl_kuma", "pl_suzu", "pl_obrien", "pl_ren", "pl_aoi", "nobody"};
    for (const char* a : accounts) EXPECT_EQ(login(a, "guess").status, 403) << a;
    EXPECT_EQ(login("pl_mitsu", "parlo-demo").status, 429) << "this source is over its limit";
    EXPECT_EQ(loginFrom("127.0.0.2", "pl_mitsu"), 200) << "another source is not";
    pin(now_ + kWindow);
    EXPECT_EQ(login("pl_mitsu", "parlo-demo").status, 200);
}
