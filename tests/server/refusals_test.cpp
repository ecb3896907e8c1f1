// Every refusal, the server's own and the HTTP layer's, carries {"error": "..."}; a form field
// given twice is refused rather than guessed at.
#include "RawConnection.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

class Refusals : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        startServer(true, localTime(2026, 12, 23, 12, 0, 0));
    }
    int64_t plays() {
        std::lock_guard<std::mutex> lock(server_->database().mutex());
        server::Statement st(server_->database().handle(), "SELECT COUNT(*) FROM plays");
        st.step();
        return st.getInt(0);
    }
};

// The reply's body is a JSON object whose "error" is a non-empty text.
::testing::AssertionResult isJsonError(const std::string& body) {
    rapidjson::Document d;
    if (d.Parse(body.c_str()).HasParseError() || !d.IsObject())
        return ::testing::AssertionFailure()
               << "not a JSON object: '" << body.substr(0, 200) << "'";
    if (!d.HasMember("error") || !d["error"].IsString() || d["error"].GetStringLength() == 0)
        return ::testing::AssertionFailure() << "no error member: " << body;
    return ::testing::AssertionSuccess();
}

std::string errorOf(const std::string& body) {
    rapidjson::Document d;
    d.Parse(body.c_str());
    return d.IsObject() && d.HasMember("error") && d["error"].IsString() ? d["error"].GetString()
                                                                         : "";
}

}  // namespace

TEST_F(Refusals, DuplicatedFieldsAreRefusedAndNothingIsWritten) {
    const std::string hana = kHana;
    const int64_t before = plays();
    for (const std::string& body : {"game_user_id=" + hana + "&score=5&score=900000",
                                    "game_user_id=" + hana + "&score=5&game_user_id=100002",
                                    "game_user_id=" + hana + "&score=5&sc%6Fre=7"}) {
        Reply r = api("clear", body);
        EXPECT_EQ(r.status, 400) << body;
        EXPECT_EQ(errorOf(r.body), "duplicate_field") << body;
    }
    EXPECT_EQ(plays(), before);
    Reply parlo = post("/parlo/api/token", "token=a&token=b", kAuth);
    EXPECT_EQ(parlo.status, 400);
    EXPECT_EQ(errorOf(parlo.body), "duplicate_field");
    // List fields repeat by design.
    EXPECT_EQ(api("box", "game_user_id=" + hana + "&id[]=1&id[]=2&box=all").status, 200);
}

TEST_F(Refusals, EveryRefusalCarriesAJsonError) {
    struct Case {
        const char* what;
        std::string request;  // raw bytes
        int status;
    };
    const std::string auth = std::string("Authorization: ") + kAuth + "\r\n";
    auto postOf = [&](const std::string& path, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: t\r\n" + auth +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const std::vector<Case> cases = {
        {"unknown path", "GET /nothing/here HTTP/1.1\r\nHost: t\r\n\r\n", 404},
        {"unknown avatar", "GET /avatar/nobody.png HTTP/1.1\r\nHost: t\r\n\r\n", 404},
        {"unknown API piece", postOf("/common/api/nothing/quorvel.json", ""), 404},
        {"unknown Parlo call", postOf("/parlo/api/nothing", ""), 404},
        {"no credential",
         "POST /common/api/boot/quorvel.json HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\n\r\n",
         401},
        {"wrong method", "GET /common/api/boot/quorvel.json HTTP/1.1\r\nHost: t\r\n\r\n", 405},
        {"method the server does not know", "DELETE / HTTP/1.1\r\nHost: t\r\n\r\n", 0},
        {"malformed request line", "NONSENSE\r\n\r\n", 400},
        {"bad escape in the body", postOf("/common/api/boot/quorvel.json", "a=%zz"), 400},
        {"declared body over the limit",
         "POST /common/api/boot/quorvel.json HTTP/1.1\r\nHost: t\r\n" + auth +
             "Content-Length: 10000000\r\n\r\n",
         413},
        {"request line past the parser's limit",
         "GET /" + std::string(10000, 'a') + " HTTP/1.1\r\nHost: t\r\n\r\n", 414},
        {"headers past the limit",
         "GET / HTTP/1.1\r\nHost: t\r\nX-Filler: " + std::string(40000, 'b') + "\r\n\r\n", 431},
        {"login page query with a repeated field",
         "GET /parlo/auth?x-success=quorvel://a&x-success=quorvel://b HTTP/1.1\r\nHost: t\r\n\r\n",
         400},
    };
    for (const Case& c : cases) {
        RawConnection conn(port_);
        ASSERT_TRUE(conn.connected());
        conn.send(c.request);
        const RawReply r = conn.readReply();
        if (c.status)
            EXPECT_EQ(r.status, c.status) << c.what;
        else
            EXPECT_GE(r.status, 400) << c.what;
        EXPECT_TRUE(isJsonError(r.body)) << c.what;
    }
}

TEST_F(Refusals, TheWholeRequestHandlingAnswersWithoutASocket) {
    server::HttpRequest req;
    req.method = "POST";
    req.path = "/common/api/boot/quorvel.json";
    req.headers = {{"authorization", kAuth}};
    const server::HttpReply ok = server_->handle(req);
    EXPECT_EQ(ok.status, 200);
    EXPECT_NE(ok.body.find("max_heart"), std::string::npos);
    req.headers.clear();
    const server::HttpReply refused = server_->handle(req);
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(isJsonError(refused.body));
}
